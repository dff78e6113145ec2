#include "platform/font.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QRawFont>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

constexpr const char* FontResource = ":/resources/DejaVuSansCondensed-Bold.ttf";
constexpr const char* FontStyle = "Condensed Bold";
constexpr int FontPixelSize = 13;

QFont MakeFont(const QString& family, int pixelSize)
{
    QFont font(family);
    font.setStyleName(FontStyle);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setKerning(false);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

struct LoadedFont {
    QString family;  // empty when the font could not be installed
    std::string error;
};

const LoadedFont& Loaded()
{
    static const LoadedFont loaded = []() -> LoadedFont {
        const std::string failure = std::string("cannot load the program font ") + FontResource;
        QFile file(FontResource);
        if (!file.open(QIODevice::ReadOnly))
            return {{}, failure + ": " + file.errorString().toStdString()};
        const QByteArray data = file.readAll();
        const int id = QFontDatabase::addApplicationFontFromData(data);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (id < 0 || families.isEmpty())
            return {{}, failure + ": not a font the toolkit can read"};
        // The machine may have a font of the same family and style; the toolkit must pick this
        // very file, which its header table (with its checksum and date) tells apart.
        const QByteArray header = QRawFont(data, FontPixelSize).fontTable("head");
        if (QRawFont::fromFont(MakeFont(families.first(), FontPixelSize)).fontTable("head") != header)
            return {{}, failure + ": the toolkit chose another font in its place"};
        return {families.first(), {}};
    }();
    return loaded;
}

}  // namespace

bool LoadProgramFont(std::string& error)
{
    error = Loaded().error;
    return error.empty();
}

const QFont& ProgramFont(int scale)
{
    static std::map<int, QFont> fonts;
    auto found = fonts.find(scale);
    if (found == fonts.end()) {
        std::string error;
        if (!LoadProgramFont(error)) {
            std::fprintf(stderr, "tallyhex: %s\n", error.c_str());
            std::exit(1);
        }
        found = fonts.emplace(scale, MakeFont(Loaded().family, FontPixelSize * scale)).first;
    }
    return found->second;
}
