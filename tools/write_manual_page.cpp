// Writes the manual page: the template that CMake configured, with the options of the program's
// table in place of the line ".\" OPTIONS".
//
// Usage: write_manual_page TEMPLATE OUT

#include "app/command_options.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: write_manual_page TEMPLATE OUT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::ostringstream page;
    bool placed = false;
    for (std::string line; std::getline(in, line);) {
        if (line == R"(.\" OPTIONS)") {
            page << OptionsManual();
            placed = true;
        } else {
            page << line << '\n';
        }
    }
    if (!in.eof() || !placed) {
        std::cerr << argv[1] << ": cannot be read, or has no line .\\\" OPTIONS\n";
        return 1;
    }
    std::ofstream out(argv[2]);
    out << page.str();
    if (!out.flush()) {
        std::cerr << argv[2] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
