#include "platform/font.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include <cstdio>
#include <cstdlib>

namespace {

// The family is installed for the toolkit under a name of its own, which no font of the machine
// has: a machine may have another build of the font itself, which the toolkit would be free to
// choose in its place.
constexpr const char* FamilyName = "Tallyhex UI";
constexpr const char* InstalledFamilyName = "Tallyhex Built-In UI";
constexpr int StrikePixels[] = {ProgramFontPixels, 2 * ProgramFontPixels};

QString StrikeResource(int pixelSize) { return QString(":/resources/TallyhexUI-Bold-%1.bdf").arg(pixelSize); }

QFont MakeFont()
{
    QFont font(InstalledFamilyName);
    font.setPixelSize(ProgramFontPixels);
    font.setBold(true);
    font.setKerning(false);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    return font;
}

struct LoadedFont {
    QByteArray strikes[std::size(StrikePixels)];  // empty when the font could not be installed
    std::string error;
};

const LoadedFont& Loaded()
{
    static const LoadedFont loaded = []() -> LoadedFont {
        LoadedFont font;
        for (std::size_t k = 0; k < std::size(StrikePixels); ++k) {
            const QString resource = StrikeResource(StrikePixels[k]);
            const std::string failure = "cannot load the program font " + resource.toStdString();
            QFile file(resource);
            if (!file.open(QIODevice::ReadOnly))
                return {{}, failure + ": " + file.errorString().toStdString()};
            font.strikes[k] = file.readAll();
            const QByteArray installed = QByteArray(font.strikes[k])
                                             .replace(QByteArray("FAMILY_NAME \"") + FamilyName + '"',
                                                      QByteArray("FAMILY_NAME \"") + InstalledFamilyName + '"');
            const int id = QFontDatabase::addApplicationFontFromData(installed);
            if (id < 0 || QFontDatabase::applicationFontFamilies(id) != QStringList{InstalledFamilyName})
                return {{}, failure + ": not a font the toolkit can read"};
        }
        const QFontInfo chosen(MakeFont());
        if (chosen.family() != InstalledFamilyName || chosen.pixelSize() != ProgramFontPixels)
            return {{}, "cannot load the program font: the toolkit chose another font in its place"};
        return font;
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
    LoadedOrExit();
    static const QFont font = MakeFont();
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
