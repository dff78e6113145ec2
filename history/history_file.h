#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "history/draw_history.h"

// The history file: a CSV text with the header line `date,n1,n2,n3,n4,n5,n6,bonus`, then one line
// per draw from draw index 0 on, without gaps: the draw's date (YYYY-MM-DD), its six regular numbers
// in the order stored, its bonus number. A missing draw has seven 0.
// Reading accepts CRLF line ends, blanks (spaces, tabs) around fields, the header's too, a missing final
// newline and a UTF-8 byte-order mark at the very start (editors on some systems write one).
// A file is used only when all of it is valid; otherwise the error is one line,
// "FILE:LINE: what is wrong" (the header is line 1, draw index i is line i + 2):
//
//   empty file (or only a byte-order mark)   FILE:1: empty file, expected the header "date,n1,n2,n3,n4,n5,n6,bonus"
//   any other first line                     FILE:1: the header should be "date,n1,n2,n3,n4,n5,n6,bonus"
//   the header and nothing else              FILE:2: no draws after the header
//   a blank line                             FILE:5: empty line
//   fewer or more than 8 fields              FILE:5: too few fields (7, expected 8)
//                                            FILE:5: too many fields (9, expected 8)
//   an empty field                           FILE:5: n3 is empty   (date, n1..n6, bonus)
//   a field that is not a number             FILE:5: "1x" is not a number
//   a number out of range                    FILE:12: 55 is not a number from 1 to 54   (also -1, 099, ...)
//   0 beside other numbers                   FILE:5: 0 beside other numbers (a missing draw has seven 0)
//   a number twice in one draw               FILE:5: 23 appears twice
//   a wrong date (also a draw left out)      FILE:8: date 1987-06-20 should be 1987-06-24
//   a draw after index 9361                  FILE:9364: more than 9362 draws
//   NUL, other control bytes, non-ASCII      FILE:5: byte 0x00 in column 12 is not plain text
//                                            (a tab is a blank; CR only as part of a line end)
// Texts quoted from the file are cut to 20 characters followed by "...".
// Errors of the file itself have no line: "FILE: does not exist" (status Missing, also for a missing
// directory on the way: the caller then starts from the built-in history), "FILE: is a directory",
// "FILE: is not a regular file" (a device or pipe), "FILE: cannot open: Permission denied" (any other
// reason of the system, e.g. Not a directory), "FILE: cannot read: Input/output error".
struct HistoryReadResult {
    enum class Status { Loaded, Missing, Invalid } status;
    std::vector<DrawRecord> draws;  // from draw index 0; filled only when Loaded
    std::string error;  // empty only when Loaded
};

// The whole content of a regular file, read without blocking on a pipe. The errors name the
// file: "FILE: does not exist" (Missing), "FILE: is a directory", "FILE: is not a regular file",
// "FILE: is larger than 64 MiB" (a sizeLimit of 64 MiB), "FILE: cannot open: Permission denied",
// "FILE: cannot read: Input/output error".
struct FileContent {
    enum class Status { Read, Missing, Failed } status;
    std::string content;
    std::string error;  // empty only when Read
};
FileContent ReadRegularFile(const std::string& path, std::optional<long long> sizeLimit);

// Reads the file; never changes it.
HistoryReadResult ReadHistoryFile(const std::string& path);
// fileName only names the file in the error.
HistoryReadResult ParseHistory(std::string_view content, std::string_view fileName);

// One number field into number (0..54), or what is wrong with it: "\"1x\" is not a number",
// "55 is not a number from 1 to 54".
std::string ParseDrawNumber(std::string_view text, std::uint8_t& number);
// What is wrong with the seven numbers of a draw, or nothing: "23 appears twice", "0 beside other
// numbers (a missing draw has seven 0)".
std::string CheckDrawNumbers(const DrawRecord& record);

// The first line of content, without its LF or CRLF end, taken off content.
std::string_view TakeLine(std::string_view& content);

// Draws from draw index 0 on as history file text, LF line ends; without draws, those of the
// store, DrawArchive[0..DrawCount-1].
std::string FormatHistory(std::span<const DrawRecord> draws);
std::string FormatHistory();

// Replaces path by content, all or nothing: writes a new file beside it (mode 0644, or the mode of the
// file it replaces), syncs it, renames it over path and syncs the directory. On failure path is left
// as it was, the new file is removed, and error says why ("cannot create a temporary file in DIR: ...").
// Only when the closing directory sync fails is path already replaced: then the result is false with
// "PATH is replaced, but cannot sync DIR: ...", as the change may not survive a crash.
bool WriteFileAtomically(const std::string& path, std::string_view content, std::string& error);

// Where saved draws are kept from one run to the next.
struct HistoryFile {
    std::string path;  // empty: saves stay in memory
    bool createsDirectory = false;  // the directory of path is made (0700) when missing
    // Not empty while the file at path, which failed to load, still has to be renamed to this
    // name before a save replaces it.
    std::string asidePath;
};

// Saves a draw as SaveDraw does, keeping file and store alike: the history with the draw is
// first written to the file (WriteFileAtomically, after renaming a file that failed to load
// aside), and the store changes only once the file is safely replaced. On a failure the store
// is as it was and error says why ("cannot create a temporary file in DIR: Permission denied").
bool SaveDrawKept(HistoryFile& file, int entrySlot, const DrawRecord& record, std::string& error);

// Replaces the whole history alike: the file first, then the store (and TwoYearWindow).
bool ReplaceHistoryKept(HistoryFile& file, const std::vector<DrawRecord>& draws, std::string& error);
