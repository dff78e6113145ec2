/*
 * Cuts text from input files into lines and fields, and makes pieces of it fit to show in
 * messages. The trimming and line functions return views into the caller's buffer, which must
 * outlive them, while the message functions build new strings. CutForMessage and EscapedForMessage
 * both rest on CharacterLength, so they agree on what a valid character is.
 */
#include "history/text_lines.h"

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the UTF-8 character at the start of text, 0 when it is none: no overlong form, no
// surrogate, nothing past U+10FFFF.
std::size_t CharacterLength(std::string_view text)
{
    const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char lowest = 0x80;
    unsigned char highest = 0xBF;
    // C0 and C1 could only start overlong forms, so two-byte leads begin at C2. The limits on the
    // second byte do the rest: E0 80 is overlong, ED A0 would be a surrogate, F4 90 lies past
    // U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = lead == 0xE0 ? 0xA0 : 0x80;
        highest = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = lead == 0xF0 ? 0x90 : 0x80;
        highest = lead == 0xF4 ? 0x8F : 0xBF;
    }
    // The size is checked before the second byte is read. An ASCII lead also ends here with 0, so
    // callers handle ASCII themselves.
    if (length == 0 || text.size() < length || byte(1) < lowest || byte(1) > highest)
        return 0;
    for (std::size_t index = 2; index < length; ++index)
        if (!IsContinuationByte(byte(index)))
            return 0;
    return length;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text)
{
    // By hand: find_first_not_of looks each character up in the set, at every field of every line.
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view WithoutByteOrderMark(std::string_view content)
{
    if (content.starts_with(ByteOrderMark))
        content.remove_prefix(ByteOrderMark.size());
    return content;
}

std::string EscapedForMessage(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.front());
        const std::size_t length = byte >= 0x80 ? CharacterLength(text) : 1;
        if ((byte >= 0x20 && byte < 0x7F) || length > 1) {
            escaped += text.substr(0, length);
            text.remove_prefix(length);
            continue;
        }
        // Only this byte is dropped, so the bytes after a broken start are judged anew: E2
        // followed by 'A' gives "\xe2A".
        text.remove_prefix(1);
        escaped += '\\';
        switch (byte) {
        case '\0':
            escaped += '0';
            break;
        case '\t':
            escaped += 't';
            break;
        case '\r':
            escaped += 'r';
            break;
        case '\n':
            escaped += 'n';
            break;
        default:
            constexpr std::string_view HexDigits = "0123456789abcdef";
            escaped += 'x';
            escaped += HexDigits[byte >> 4];
            escaped += HexDigits[byte & 0xF];
        }
    }
    return escaped;
}

std::string CutForMessage(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return EscapedForMessage(text);
    // A cut inside a character moves back to its start, at most 3 bytes before.
    std::size_t start = limit;
    while (start > 0 && limit - start < 3 && IsContinuationByte(static_cast<unsigned char>(text[start])))
        --start;
    // Take a limit of 5 and "abcd" before a three-byte character: start has moved from 5 to 4, and
    // 3 > 1 puts the cut at 4. Bytes that form no valid character leave the cut at limit.
    const bool insideCharacter = start < limit && CharacterLength(text.substr(start)) > limit - start;
    return EscapedForMessage(text.substr(0, insideCharacter ? start : limit)) + "...";
}

std::string_view TakeLine(std::string_view& content)
{
    const auto end = content.find('\n');
    std::string_view line = content.substr(0, end);
    // Without an LF the rest is the last line, and content ends up empty.
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}
