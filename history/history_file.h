#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "history/draw_history.h"
#include "history/file_io.h"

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
    FileIdentity identity;  // of what stands at the path, also when it failed to load
};

// Reads the file (ReadWholeFile, no pipes); never changes it.
HistoryReadResult ReadHistoryFile(const std::string& path);
// fileName only names the file in the error.
HistoryReadResult ParseHistory(std::string_view content, std::string_view fileName);

// One number field into number (0..54), or what is wrong with it: "\"1x\" is not a number",
// "55 is not a number from 1 to 54".
std::string ParseDrawNumber(std::string_view text, std::uint8_t& number);
// What is wrong with the seven numbers of a draw, or nothing: "23 appears twice", "0 beside other
// numbers (a missing draw has seven 0)".
std::string CheckDrawNumbers(const DrawRecord& record);

// Draws from draw index 0 on as history file text, LF line ends; without draws, those of the
// store, DrawArchive[0..DrawCount-1].
std::string FormatHistory(std::span<const DrawRecord> draws);
std::string FormatHistory();

// Where saved draws are kept from one run to the next.
struct HistoryFile {
    std::string path;  // empty: saves stay in memory
    bool createsDirectory = false;  // the directory of path is made (0700) when missing
    // Not empty while the file at path, which failed to load, still has to be renamed to this
    // name before a save replaces it.
    std::string asidePath;
    // Of the file at path as this run last read or wrote it.
    FileIdentity identity;
    // How long a save waits for the lock while another program holds it; then it gives up.
    std::chrono::milliseconds lockPatience = std::chrono::seconds(10);
};

// Replaces the file by the given history (draws from index 0 on) as WriteFileAtomically does,
// after renaming a file that failed to load aside, and holds the file's lock (SaveLock) from the
// check of the file to the rename, so that saves of several runs never interleave; a lock that
// another program holds longer than lockPatience fails the save. Refused, the file as it was:
// when the file at path is no longer the one this run read or last wrote, error "PATH was changed
// by another program since it was read". Without a path, nothing is written.
bool SaveHistoryKept(HistoryFile& file, std::span<const DrawRecord> draws, std::string& error);

// Saves a draw as SaveDraw does, keeping file and store alike: the history with the draw is
// first written to the file (SaveHistoryKept), and the store changes only once the file is
// safely replaced. On a failure the store is as it was and error says why ("cannot create a
// temporary file in DIR: Permission denied").
bool SaveDrawKept(HistoryFile& file, int entrySlot, const DrawRecord& record, std::string& error);

// Replaces the whole history alike: the file first (SaveHistoryKept), then the store (and
// TwoYearWindow).
bool ReplaceHistoryKept(HistoryFile& file, const std::vector<DrawRecord>& draws, std::string& error);
