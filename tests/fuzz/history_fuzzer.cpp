// libFuzzer target: any bytes as a history file. Besides the sanitizers' own findings, a result
// that breaks the reader's promises aborts the run.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "history/draw_history.h"
#include "history/history_file.h"

namespace {

void Require(bool holds, const char* promise)
{
    if (holds)
        return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

bool IsValidDraw(const DrawRecord& record)
{
    if (record.IsMissing())
        return true;
    bool seen[55] = {};
    for (const std::uint8_t number : record.numbers) {
        if (number < 1 || number > 54 || seen[number])
            return false;
        seen[number] = true;
    }
    return true;
}

// "fuzz.csv:LINE: what is wrong" in one line, LINE a line of the file or the one after its last.
bool NamesALineOf(std::string_view content, const std::string& error)
{
    const std::string_view prefix = "fuzz.csv:";
    if (!error.starts_with(prefix) || error.find('\n') != std::string::npos)
        return false;
    const char* const end = error.data() + error.size();
    std::size_t line = 0;
    const auto [after, fault] = std::from_chars(error.data() + prefix.size(), end, line);
    const std::size_t lines = std::count(content.begin(), content.end(), '\n') + 1;
    return fault == std::errc() && line >= 1 && line <= lines + 1 && std::string_view(after, end).starts_with(": ")
        && end - after > 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    const HistoryReadResult result = ParseHistory(content, "fuzz.csv");
    if (result.status == HistoryReadResult::Status::Invalid) {
        Require(result.draws.empty(), "a refused file yields no draws");
        Require(NamesALineOf(content, result.error), "a refused file is named with its line, in one line");
        return 0;
    }
    Require(result.status == HistoryReadResult::Status::Loaded, "text is either used or refused");
    Require(result.error.empty(), "a used file has no error");
    Require(!result.draws.empty() && result.draws.size() <= MaxDrawCount, "a used file has 1 to 9362 draws");
    for (const DrawRecord& record : result.draws)
        Require(IsValidDraw(record), "every draw used is valid");

    // What was read is written back and read again unchanged.
    InstallHistory(result.draws);
    BuildTwoYearWindow();
    const HistoryReadResult again = ParseHistory(FormatHistory(), "fuzz.csv");
    Require(again.status == HistoryReadResult::Status::Loaded && again.draws == result.draws,
            "a used history survives being written and read again");
    return 0;
}
