#include "platform/resources.h"

#include "platform/png_files.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QResource>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* ResourceDirectory = ":/resources";

// The resource files whose names end in the suffix (".rc"), in name order. Matched here rather
// than by the directory's wildcards, which would bring in the regular-expression engine.
QStringList ResourceFiles(const QString& suffix)
{
    QStringList files = QDir(ResourceDirectory).entryList(QDir::Files, QDir::Name);
    files.removeIf([&](const QString& file) { return !file.endsWith(suffix); });
    return files;
}

// Every script of the program, parsed once. A broken script is a fault of the build, not of
// the user's input, so it stops the program with the place of the fault.
const std::vector<ResourceNode>& Scripts()
{
    static const std::vector<ResourceNode> nodes = [] {
        std::vector<ResourceNode> all;
        for (const QString& name : ResourceFiles(QStringLiteral(".rc"))) {
            const QByteArray text = QResource(QString(ResourceDirectory) + "/" + name).uncompressedData();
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
    // Every picture built in is a PNG file.
    for (const QString& file : ResourceFiles(QStringLiteral(".png"))) {
        const QByteArray base = QFileInfo(file).completeBaseName().toLatin1();
        if (!SameResourceName(std::string_view(base.constData(), base.size()), name))
            continue;
        const QImage image = ReadPng(QString(ResourceDirectory) + "/" + file).convertToFormat(QImage::Format_RGB32);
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
