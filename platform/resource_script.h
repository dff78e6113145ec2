#pragma once

#include <string>
#include <string_view>
#include <vector>

// The resource script: the program's menus and dialogs as data.
//
//   # a comment
//   menu MENU1 {
//       popup "Time Period" {
//           item 101 "Past 2 Years"
//       }
//       popup "Help" right {
//           item 109 "Frequency Analyzer Help"
//       }
//   }
//
// A line is a kind followed by words; a word in double quotes may hold blanks (\" and \\ escape).
// A line ending in "{" opens a block of child lines closed by a line "}".
struct ResourceNode {
    std::string kind;
    std::vector<std::string> words;
    std::vector<ResourceNode> children;
    int line = 0;

    const std::string& Word(std::size_t index) const;
    int Number(std::size_t index) const;  // 0 when the word is not a number
};

struct ResourceScript {
    std::vector<ResourceNode> resources;  // the top-level lines: kind, name, words
    std::string error;  // "LINE: what is wrong", empty when the script parsed
};

ResourceScript ParseResourceScript(std::string_view text);

// Resource names match without regard to case.
bool SameResourceName(std::string_view a, std::string_view b);
