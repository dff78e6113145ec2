#include "platform/font.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QRawFont>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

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

// The font is installed for the toolkit under a family name of the program's own, so that no font
// of the machine can match in its place: a machine may have another build of DejaVu Sans, which
// the toolkit would be free to choose. The names are of one length, to be replaced in place.
constexpr std::string_view FamilyName = "DejaVu Sans";
constexpr std::string_view InstalledFamilyName = "Tallyhex UI";
static_assert(FamilyName.size() == InstalledFamilyName.size());

std::uint16_t Word(const QByteArray& data, qsizetype at)
{
    return std::uint16_t(std::uint8_t(data[at]) << 8 | std::uint8_t(data[at + 1]));
}

std::uint32_t Long(const QByteArray& data, qsizetype at)
{
    return std::uint32_t(Word(data, at)) << 16 | Word(data, at + 2);
}

// Replaces the family name in every name record of the font's name table, in Mac Roman (one byte
// a character) and UTF-16 (two); a font without such a table is left as it is.
QByteArray WithInstalledFamilyName(QByteArray data)
{
    const auto fits
        = [&](qsizetype at, qsizetype length) { return at >= 0 && length >= 0 && at + length <= data.size(); };
    if (!fits(0, 12))
        return data;
    const int tables = Word(data, 4);
    for (int table = 0; table < tables && fits(12 + 16 * table, 16); ++table) {
        const qsizetype record = 12 + 16 * table;
        if (data.mid(record, 4) != "name")
            continue;
        const qsizetype names = Long(data, record + 8);
        if (!fits(names, 6))
            return data;
        const int count = Word(data, names + 2);
        const qsizetype strings = names + Word(data, names + 4);
        for (int name = 0; name < count && fits(names + 6 + 12 * name, 12); ++name) {
            const qsizetype entry = names + 6 + 12 * name;
            const int width = Word(data, entry) == 1 ? 1 : 2;  // platform 1 is Macintosh
            const qsizetype at = strings + Word(data, entry + 10);
            const qsizetype length = Word(data, entry + 8);
            if (!fits(at, length))
                continue;
            QByteArray from, to;
            for (std::size_t k = 0; k < FamilyName.size(); ++k) {
                from.append(QByteArray(width - 1, '\0')).append(FamilyName[k]);
                to.append(QByteArray(width - 1, '\0')).append(InstalledFamilyName[k]);
            }
            for (qsizetype found = data.indexOf(from, at); found >= 0 && found + from.size() <= at + length;
                 found = data.indexOf(from, found + from.size()))
                if ((found - at) % width == 0)
                    data.replace(found, to.size(), to);
        }
        return data;
    }
    return data;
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
        QFile file(FontResource);
        if (!file.open(QIODevice::ReadOnly))
            return {{}, {}, failure + ": " + file.errorString().toStdString()};
        const QByteArray data = WithInstalledFamilyName(file.readAll());
        const int id = QFontDatabase::addApplicationFontFromData(data);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (id < 0 || families.isEmpty())
            return {{}, {}, failure + ": not a font the toolkit can read"};
        // The toolkit must pick this very font, which its header table (with its checksum and date)
        // tells apart from any other.
        const QByteArray header = QRawFont(data, FontPixelSize).fontTable("head");
        if (QRawFont::fromFont(MakeFont(families.first(), FontPixelSize)).fontTable("head") != header)
            return {{}, {}, failure + ": the toolkit chose another font in its place"};
        LoadedFont loaded{families.first(), {}, {}};
        for (std::size_t k = 0; k < std::size(StrikePixels); ++k) {
            const QString strike = QString(":/resources/TallyhexSans-Bold-%1.bdf").arg(StrikePixels[k]);
            QFile strikeFile(strike);
            if (!strikeFile.open(QIODevice::ReadOnly))
                return {{},
                        {},
                        "cannot load the program font " + strike.toStdString() + ": "
                            + strikeFile.errorString().toStdString()};
            loaded.strikes[k] = strikeFile.readAll();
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
