#pragma once

#include <string>

// The user's data file: $XDG_DATA_HOME/tallyhex/history.csv, or ~/.local/share/tallyhex/history.csv
// when XDG_DATA_HOME is unset, empty or not an absolute path; empty when no home is known.
std::string UserHistoryFile();
