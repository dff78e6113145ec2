#include "app/start_history.h"

#include "framework/globals.h"
#include "history/draw_history.h"
#include "history/history_file.h"
#include "history/text_lines.h"

#include <ctime>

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
