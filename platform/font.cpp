#include "platform/font.h"

#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <QResource>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// DejaVu Sans Condensed Bold, its Latin characters, under a family name of the program's own
// (CMakeLists.txt, tools/rename_font_family.cpp).
constexpr const char* FontResource = ":/resources/TallyhexUI-Bold.ttf";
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

// The font file's table of the tag (the bytes its table directory points to), or none.
QByteArray FontTable(const QByteArray& font, std::string_view tag)
{
    const auto number = [&](qsizetype at, int bytes) {
        std::uint32_t value = 0;
        for (int k = 0; k < bytes; ++k)
            value = value << 8 | std::uint8_t(font[at + k]);
        return qsizetype(value);
    };
    if (font.size() < 12)
        return {};
    const qsizetype tables = number(4, 2);
    for (qsizetype record = 12; record < 12 + 16 * tables && record + 16 <= font.size(); record += 16)
        if (std::string_view(font.constData() + record, 4) == tag) {
            const qsizetype at = number(record + 8, 4), length = number(record + 12, 4);
            return at + length <= font.size() ? font.mid(at, length) : QByteArray();
        }
    return {};
}

constexpr int StrikePixels[] = {ProgramFontPixels, 2 * ProgramFontPixels};

struct LoadedFont {
    QString family;  // empty when the font could not be installed
    QByteArray strikes[std::size(StrikePixels)];
    std::string error;
};

const LoadedFont& Loaded()
{
    static const LoadedFont loaded = []() -> LoadedFont {
        const std::string failure = std::string("cannot load the program font ") + FontResource;
        // The toolkit reads the font in place, where the program's binary holds it.
        const QByteArray data = QResource(FontResource).uncompressedData();
        if (data.isEmpty())
            return {{}, {}, failure + ": not built in"};
        const int id = QFontDatabase::addApplicationFontFromData(data);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (id < 0 || families.isEmpty())
            return {{}, {}, failure + ": not a font the toolkit can read"};
        // The toolkit must pick this very font, which its header table (with its checksum and date)
        // tells apart from any other.
        const QByteArray header = FontTable(data, "head");
        if (header.isEmpty()
            || QRawFont::fromFont(MakeFont(families.first(), FontPixelSize)).fontTable("head") != header)
            return {{}, {}, failure + ": the toolkit chose another font in its place"};
        LoadedFont loaded{families.first(), {}, {}};
        for (std::size_t k = 0; k < std::size(StrikePixels); ++k) {
            const QString strike = QString(":/resources/TallyhexSans-Bold-%1.bdf").arg(StrikePixels[k]);
            loaded.strikes[k] = QResource(strike).uncompressedData();
            if (loaded.strikes[k].isEmpty())
                return {{}, {}, "cannot load the program font " + strike.toStdString() + ": not built in"};
        }
        return loaded;
    }();
    return loaded;
}

// The loaded font, or the program says why there is none and exits.
const LoadedFont& LoadedOrExit()
{
    if (std::string error; !LoadProgramFont(error)) {
        std::fprintf(stderr, "tallyhex: %s\n", error.c_str());
        std::exit(1);
    }
    return Loaded();
}

}  // namespace

bool LoadProgramFont(std::string& error)
{
    error = Loaded().error;
    return error.empty();
}

const QFont& ProgramFont()
{
    static const QFont font = MakeFont(LoadedOrExit().family, FontPixelSize);
    return font;
}

std::string_view ProgramFontStrike(int pixelSize)
{
    const LoadedFont& font = LoadedOrExit();
    for (std::size_t k = 0; k < std::size(StrikePixels); ++k)
        if (StrikePixels[k] == pixelSize)
            return {font.strikes[k].constData(), std::size_t(font.strikes[k].size())};
    return {};
}
