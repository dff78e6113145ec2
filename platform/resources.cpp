#include "platform/resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* ResourceDirectory = ":/resources";

// Every script of the program, parsed once. A broken script is a fault of the build, not of
// the user's input, so it stops the program with the place of the fault.
const std::vector<ResourceNode>& Scripts()
{
    static const std::vector<ResourceNode> nodes = [] {
        std::vector<ResourceNode> all;
        const QStringList files = QDir(ResourceDirectory).entryList({"*.rc"}, QDir::Files, QDir::Name);
        for (const QString& name : files) {
            QFile file(QString(ResourceDirectory) + "/" + name);
            file.open(QIODevice::ReadOnly);
            const QByteArray text = file.readAll();
            ResourceScript script = ParseResourceScript(std::string_view(text.constData(), text.size()));
            if (!script.error.empty()) {
                std::fprintf(stderr, "resource %s:%s\n", qPrintable(name), script.error.c_str());
                std::abort();
            }
            for (ResourceNode& node : script.resources)
                all.push_back(std::move(node));
        }
        return all;
    }();
    return nodes;
}

}  // namespace

const ResourceNode* FindResource(std::string_view kind, std::string_view name)
{
    for (const ResourceNode& node : Scripts())
        if (node.kind == kind && SameResourceName(node.Word(0), name))
            return &node;
    return nullptr;
}

Bitmap LoadBitmap(std::string_view name)
{
    const QStringList files = QDir(ResourceDirectory).entryList({"*.xpm", "*.png"}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QByteArray base = QFileInfo(file).completeBaseName().toLatin1();
        if (!SameResourceName(std::string_view(base.constData(), base.size()), name))
            continue;
        const QImage image = QImage(QString(ResourceDirectory) + "/" + file).convertToFormat(QImage::Format_RGB32);
        Bitmap bitmap;
        bitmap.width = image.width();
        bitmap.height = image.height();
        bitmap.pixels.reserve(std::size_t(bitmap.width) * bitmap.height);
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
            bitmap.pixels.insert(bitmap.pixels.end(), line, line + image.width());
        }
        return bitmap;
    }
    return {};
}
