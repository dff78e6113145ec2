#pragma once

// Reading a file whole, as the tests and the benchmarks look at what a program wrote.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The file's bytes as they are; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
