#pragma once

#include <optional>
#include <string>

// The history the program starts on, and where its saves go.

// Installs the start history and sets KeptHistoryFile:
// - with historyFile (--history FILE): FILE, or the built-in history while FILE does not exist;
//   saves go to FILE. A FILE that fails to load gives false, error "FILE:LINE: what is wrong".
// - else with a dataFile (the user's data file): the same, and the first save makes its
//   directory. A data file that fails to load leaves the built-in history in use; notice then
//   says what is wrong and the name the file gets, before the first save, so that it is kept.
// - else the built-in history; saves stay in memory.
bool InstallStartHistory(const std::optional<std::string>& historyFile, const std::string& dataFile, std::string& error,
                         std::string& notice);
