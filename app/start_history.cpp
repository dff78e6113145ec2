#include "app/start_history.h"

#include "framework/globals.h"
#include "history/draw_history.h"
#include "history/file_io.h"
#include "history/history_file.h"
#include "history/text_lines.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// "history.csv.bad-20261222-101500": the file's name and the time of this start.
std::string AsideName(const std::string& path)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return path + ".bad-" + stamp;
}

}  // namespace

bool InstallStartHistory(const std::optional<std::string>& historyFile, const std::string& dataFile,
                         BadDataFile badDataFile, std::string& error, std::string& notice)
{
    KeptHistoryFile = {};
    const std::string path = historyFile ? *historyFile : dataFile;
    if (path.empty()) {
        InstallBuiltInHistory();
        return true;
    }
    HistoryReadResult read = ReadHistoryFile(path);
    HistoryFile kept{path, !historyFile, {}, read.identity};
    switch (read.status) {
    case HistoryReadResult::Status::Loaded:
        InstallHistory(read.draws);
        break;
    case HistoryReadResult::Status::Missing:
        InstallBuiltInHistory();
        break;
    case HistoryReadResult::Status::Invalid:
        if (historyFile || badDataFile == BadDataFile::EndsTheRun) {
            error = read.error;
            return false;
        }
        InstallBuiltInHistory();
        notice = read.error + "\n\nThe program runs on the built-in history.";
        // Only a file that is there is kept aside: a path through a plain file leads to none.
        if (std::string target, loop; read.identity.exists && FollowLinks(path, target, loop)) {
            kept.asidePath = AsideName(target);
            notice += " Before the first save, " + EscapedForMessage(target) + " is renamed to "
                + EscapedForMessage(kept.asidePath) + ", so that nothing in it is lost.";
        }
        break;
    }
    KeptHistoryFile = kept;
    return true;
}

namespace {

// Beside the history file. Made and looked up without std::filesystem, whose pages of the C++
// library every start would otherwise read in.
std::string SampleNoticeMark(const std::string& dataFile) { return DirectoryOf(dataFile) + "/sample-notice-shown"; }

}  // namespace

bool SampleNoticeDue(const std::string& dataFile)
{
    return !dataFile.empty() && !IdentityAt(dataFile).exists && !IdentityAt(SampleNoticeMark(dataFile)).exists;
}

std::string SampleNotice(const std::string& dataFile)
{
    return "The history in use is the built-in one: a generated sample, not the draws of a real game, so what the "
           "views show of it says nothing about any game.\n\n"
           "To analyse your game, bring in its draws from the results file that its lottery publishes: drop the "
           "file on the main window, open it with Tallyhex Analyzer, or run tallyhex --import RESULTS. The history "
           "is then kept in "
        + dataFile + ".\n\nThis box does not come again.";
}

void RememberSampleNoticeShown(const std::string& dataFile)
{
    // The folder is made as the first save makes it, for the user alone.
    const std::filesystem::path folder = std::filesystem::path(dataFile).parent_path();
    std::error_code ignored;
    if (std::filesystem::create_directories(folder, ignored))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
    std::ofstream(SampleNoticeMark(dataFile));
}
