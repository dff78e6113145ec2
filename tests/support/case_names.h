#pragma once

// Parameterised cases named by a phrase: the test's name is the phrase with each character that
// a test name cannot hold as an underscore.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

inline std::string NameOfPhrase(std::string phrase)
{
    std::replace_if(
        phrase.begin(), phrase.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return phrase;
}

inline std::string PhraseName(const testing::TestParamInfo<const char*>& info) { return NameOfPhrase(info.param); }
