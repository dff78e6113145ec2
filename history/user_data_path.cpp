/*
 * Works out the path of the user's history file from the environment, then the password database.
 * The path is only composed: nothing is created or checked on disk.
 */
#include "history/user_data_path.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace {

std::string HomeDirectory()
{
    // An empty HOME counts as unset, so the password entry decides.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir)
        return user->pw_dir;
    return {};
}

}  // namespace

std::string UserHistoryFile()
{
    std::string dataHome;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        dataHome = xdg;
    else if (const std::string home = HomeDirectory(); !home.empty())
        dataHome = home + "/.local/share";
    else
        return {};
    return dataHome + "/tallyhex/history.csv";
}
