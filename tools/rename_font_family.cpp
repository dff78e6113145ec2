// Writes the toolkit font under a family name of the program's own, so that no font of the machine
// can match in its place: a machine may have another build of DejaVu Sans, which the toolkit would
// be free to choose. The names are of one length, so every other byte of the font stays where it is.
//
// Usage: rename_font_family FONT.ttf OUT.ttf

#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view FamilyName = "DejaVu Sans";
constexpr std::string_view InstalledFamilyName = "Tallyhex UI";
static_assert(FamilyName.size() == InstalledFamilyName.size());

// The name as a name record spells it: one byte a character (width 1) or UTF-16 (width 2).
std::string Spelled(std::string_view name, std::size_t width)
{
    std::string spelled;
    for (char c : name)
        spelled.append(width - 1, '\0').push_back(c);
    return spelled;
}

// Replaces the family name in every name record of the font's name table, in Mac Roman and
// UTF-16; false when the font has no name table that can be read.
bool Rename(std::string& font)
{
    const auto fits
        = [&](std::size_t at, std::size_t length) { return at <= font.size() && length <= font.size() - at; };
    const auto word
        = [&](std::size_t at) { return std::uint16_t(std::uint8_t(font[at]) << 8 | std::uint8_t(font[at + 1])); };
    const auto number = [&](std::size_t at) { return std::uint32_t(word(at)) << 16 | word(at + 2); };
    if (!fits(0, 12))
        return false;
    for (std::size_t table = 0; table < word(4) && fits(12 + 16 * table, 16); ++table) {
        const std::size_t record = 12 + 16 * table;
        if (font.compare(record, 4, "name") != 0)
            continue;
        const std::size_t names = number(record + 8);
        if (!fits(names, 6))
            return false;
        const std::size_t strings = names + word(names + 4);
        for (std::size_t name = 0; name < word(names + 2) && fits(names + 6 + 12 * name, 12); ++name) {
            const std::size_t entry = names + 6 + 12 * name;
            const std::size_t width = word(entry) == 1 ? 1 : 2;  // platform 1 is Macintosh
            const std::size_t at = strings + word(entry + 10);
            const std::size_t length = word(entry + 8);
            if (!fits(at, length))
                continue;
            const std::string from = Spelled(FamilyName, width), to = Spelled(InstalledFamilyName, width);
            for (std::size_t found = font.find(from, at);
                 found != std::string::npos && found + from.size() <= at + length;
                 found = font.find(from, found + from.size()))
                if ((found - at) % width == 0)
                    font.replace(found, to.size(), to);
        }
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: rename_font_family FONT.ttf OUT.ttf\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string font(std::istreambuf_iterator<char>(in), {});
    if (!in || !Rename(font)) {
        std::cerr << argv[1] << ": cannot be read, or has no name table\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << font;
    if (!out.flush()) {
        std::cerr << argv[2] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
