// The program installed as a desktop application: the program, its launcher entry and its
// icon where desktops look for them, and the installed program answering --version and --help.

#include "support/child_process.h"

#include <gtest/gtest.h>

namespace {

TEST(InstallTest, PutsTheProgramItsLauncherEntryAndItsIconWhereADesktopFindsThem)
{
    TemporaryDirectory prefix;
    const RunResult install = RunProgram({{CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix", prefix.Path().string()}});
    ASSERT_EQ(install.status, 0) << install.output << install.errors;

    const std::filesystem::path program = prefix.Path() / "bin/tallyhex";
    const std::filesystem::path entry = prefix.Path() / "share/applications/" TALLYHEX_APP_ID ".desktop";
    const std::filesystem::path icon = prefix.Path() / "share/icons/hicolor/256x256/apps/" TALLYHEX_APP_ID ".png";
    ASSERT_EQ(::access(program.c_str(), X_OK), 0) << program;
    const std::string entryText = ReadFile(entry);
    EXPECT_NE(entryText.find("\nExec=tallyhex %f\n"), std::string::npos) << entryText;
    EXPECT_NE(entryText.find("\nIcon=" TALLYHEX_APP_ID "\n"), std::string::npos) << entryText;
    // A PNG of 256 by 256 pixels: the signature, then the size in the header chunk.
    const std::string png = ReadFile(icon);
    ASSERT_GE(png.size(), 24u) << icon;
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\1\0\0\0\1\0", 8));

    const RunResult version = RunProgram({{program.string(), "--version"}, {}, {}, true});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "Tallyhex Analyzer " TALLYHEX_VERSION "\n");
    const RunResult help = RunProgram({{program.string(), "--help"}, {}, {}, true});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.starts_with("Usage: tallyhex")) << help.output;

    const std::string validator = FindProgram("desktop-file-validate");
    if (validator.empty())
        GTEST_SKIP() << "needs desktop-file-validate (desktop-file-utils) to check the launcher entry";
    const RunResult validation = RunProgram({{validator, entry.string()}, {}, {}, true});
    // Debian 12's validator predates the key SingleMainWindow and calls it an error; a validator
    // that passes a bare entry with the key must pass ours whole.
    const std::string probe
        = WriteFile(prefix.Path() / "probe.desktop",
                    "[Desktop Entry]\nType=Application\nName=Probe\nExec=true\nSingleMainWindow=true\n");
    if (RunProgram({{validator, probe}, {}, {}, true}).status != 0) {
        EXPECT_EQ(
            validation.output,
            entry.string()
                + ": error: file contains key \"SingleMainWindow\" in group \"Desktop Entry\", but keys extending "
                  "the format should start with \"X-\"\n");
        return;
    }
    EXPECT_EQ(validation.status, 0) << validation.output;
    EXPECT_EQ(validation.output, "");
}

}  // namespace
