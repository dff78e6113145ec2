#pragma once

#include <optional>
#include <string>

// The history the program starts on, and where its saves go.

// What a user's data file that fails to load does to the start: a run with a display goes on, on
// the built-in history; one without a display, which has nobody to tell, ends, so that it never
// writes or exports the built-in history in place of the user's.
enum class BadDataFile { SetAside, EndsTheRun };

// Installs the start history and sets KeptHistoryFile:
// - with historyFile (--history FILE): FILE, or the built-in history while FILE does not exist;
//   saves go to FILE. A FILE that fails to load gives false, error "FILE:LINE: what is wrong".
// - else with a dataFile (the user's data file): the same, and the first save makes its
//   directory. A data file that fails to load gives false alike, unless badDataFile is SetAside:
//   then the built-in history is in use, and notice says what is wrong and the name the file
//   gets before the first save, so that it is kept.
// - else the built-in history; saves stay in memory.
bool InstallStartHistory(const std::optional<std::string>& historyFile, const std::string& dataFile,
                         BadDataFile badDataFile, std::string& error, std::string& notice);

// The box of the first start with a display, while the user's data file does not exist yet: the
// built-in history is a generated sample, and how a real game's draws come in. It is shown once:
// a mark beside the data file, "sample-notice-shown", keeps it from coming again.
bool SampleNoticeDue(const std::string& dataFile);
std::string SampleNotice(const std::string& dataFile);
void RememberSampleNoticeShown(const std::string& dataFile);
