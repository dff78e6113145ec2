#include "platform/font.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QRawFont>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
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
        const QByteArray data = WithInstalledFamilyName(file.readAll());
        const int id = QFontDatabase::addApplicationFontFromData(data);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (id < 0 || families.isEmpty())
            return {{}, failure + ": not a font the toolkit can read"};
        // The toolkit must pick this very font, which its header table (with its checksum and date)
        // tells apart from any other.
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
