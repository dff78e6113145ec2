/*
 * Runs a table of byte strings through CutForMessage and compares each result with the text a
 * message may show: control bytes and broken UTF-8 come out as escapes, and a text over its limit
 * ends in three dots.
 */
#include "history/text_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(MessageTextTest, ControlBytesAndBrokenUtf8AreEscapedAndCutsKeepWholeCharacters)
{
    const struct {
        const char* what;
        // A std::string with its own length, so that the s suffix carries the NUL past the
        // literal's first six bytes.
        std::string text;
        // Counts bytes before escaping, without the dots: ten stray bytes at 6 give six whole
        // escapes, and a three-byte character begun at offset 2 is dropped at 4.
        std::size_t limit;
        std::string shown;
    } cases[] = {
        {"plain text", "06/06/1987", 20, "06/06/1987"},
        {"a NUL", "06\0/06"s, 20, "06\\0/06"},
        {"a tab, a CR and a LF", "a\tb\rc\nd", 20, "a\\tb\\rc\\nd"},
        {"escape and delete", "\x1b[31m\x7f", 20, "\\x1b[31m\\x7f"},
        {"a byte that is no UTF-8",
         "Z\xFF"
         "rich",
         20, "Z\\xffrich"},
        {"valid UTF-8", "Z\xC3\xBCrich \xE2\x82\xAC \xF0\x9F\x8E\xB2", 30,
         "Z\xC3\xBCrich \xE2\x82\xAC \xF0\x9F\x8E\xB2"},
        {"an overlong form", "\xC0\xAF", 20, "\\xc0\\xaf"},
        {"a surrogate", "\xED\xA0\x80", 20, "\\xed\\xa0\\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 20, "\\xf4\\x90\\x80\\x80"},
        {"a character cut short by the end", "ab\xE2\x82", 20, "ab\\xe2\\x82"},
        {"a cut", "abcdefghij", 4, "abcd..."},
        {"a cut inside a character", "ab\xE2\x82\xAC", 4, "ab..."},
        {"a cut inside a run of stray bytes", std::string(10, '\x80'), 6, "\\x80\\x80\\x80\\x80\\x80\\x80..."},
    };
    for (const auto& [what, text, limit, shown] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(CutForMessage(text, limit), shown);
    }
}

}  // namespace
