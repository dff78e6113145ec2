#pragma once

// Files as the tests and the benchmarks give them to a program and look at what it wrote.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

// The file's bytes as they are; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Writes content as the file's whole content; the path, for a command line.
inline std::string WriteFile(const std::filesystem::path& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
}

// The names of the entries of a folder.
inline std::set<std::string> FileNames(const std::filesystem::path& directory)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.insert(entry.path().filename());
    return names;
}

// The entries under a folder, by their paths within it, and what each file holds ("" for a folder).
inline std::map<std::string, std::string> FilesUnder(const std::filesystem::path& directory)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory))
        files[entry.path().lexically_relative(directory)] = entry.is_regular_file() ? ReadFile(entry.path()) : "";
    return files;
}
