// The program's command-line options, written once: the parser knows them by this table, and both
// --help and the OPTIONS section of the manual page are made from it.

#pragma once

#include <span>
#include <string>
#include <string_view>

// One entry of a list under an option, such as an event of --play.
struct OptionItem {
    std::string_view term;  // "button ID": words in capitals stand for values
    std::string_view text;
};

struct CommandOption {
    std::string_view names;  // "--history", or "-h, --help"
    std::string_view value;  // what follows it, such as "FILE"; empty for a switch
    std::string_view help;  // what it does, in the words of --help, lower case and without a full stop
    std::span<const OptionItem> items = {};
    std::string_view more = {};  // what the manual page says further
};

extern const std::span<const CommandOption> CommandOptions;

// The option that one of its names calls, or none.
const CommandOption* FindCommandOption(std::string_view name);

// The options as --help lists them.
std::string OptionsHelp();

// The options as the OPTIONS section of the manual page, in roff.
std::string OptionsManual();
