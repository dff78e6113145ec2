#pragma once

// Drawing-layer tests at a scale, with the processor's masked stores or with plain stores only,
// as the case says: the two must give the same pixels.

#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

class StoresTest : public testing::TestWithParam<std::tuple<int, bool>> {
protected:
    int Scale() const { return std::get<0>(GetParam()); }
    void SetUp() override { UseMaskedStores(std::get<1>(GetParam())); }
    void TearDown() override { UseMaskedStores(true); }
};

inline std::string ScaleAndStores(const testing::TestParamInfo<std::tuple<int, bool>>& info)
{
    return "Scale" + std::to_string(std::get<0>(info.param)) + (std::get<1>(info.param) ? "Masked" : "Plain");
}
