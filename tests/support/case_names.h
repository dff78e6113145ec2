#pragma once

// Parameterised cases named by a phrase: the test's name is the phrase with each character that
// a test name cannot hold as an underscore.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

inline std::string PhraseName(const testing::TestParamInfo<const char*>& info)
{
    std::string name = info.param;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}
