// The releases that the AppStream metadata gets from the changelog: every entry with its items,
// newest first, its text escaped for XML, and a changelog that gives no release refused.

#include "support/child_process.h"

#include <gtest/gtest.h>

namespace {

// Each case is written out as a changelog and given to the CMake script in a process of its own,
// so that the exit status and the output are judged as a build would meet them.
TEST(ChangelogReleasesTest, EveryEntryBecomesAReleaseWithItsItems)
{
    struct Case {
        std::string name;
        std::string changelog;
        // The expected output in full: the newest entry's version and date on a line each, then
        // the release elements in changelog order.
        std::optional<std::string> printed;  // none: the build stops
    };
    // Ends in the two spaces that a Debian changelog wants between maintainer and date, so a case
    // appends just the date.
    const std::string signature = " -- Tallyhex maintainers <m@example.org>  ";
    const Case cases[] = {
        {"two entries, an item over two lines, characters that XML or a CMake list would take",
         "tallyhex (1.1.0) unstable; urgency=medium\n\n"
         "  * Faster [much]; the charts & <all> views.\n"
         "  * Icons drawn for 16 and\n    24 pixels.\n\n"
             + signature + "Fri, 5 Feb 2027 10:00:00 +0000\n\n"
             + "tallyhex (1.0.0) unstable; urgency=medium\n\n  * First release.\n\n" + signature
             + "Tue, 22 Dec 2026 00:00:00 +0000\n",
         "1.1.0\n2027-02-05\n"
         "    <release version=\"1.1.0\" date=\"2027-02-05\">\n"
         "      <description>\n"
         "        <ul>\n"
         "          <li>Faster [much]; the charts &amp; &lt;all&gt; views.</li>\n"
         "          <li>Icons drawn for 16 and 24 pixels.</li>\n"
         "        </ul>\n"
         "      </description>\n"
         "    </release>\n"
         "    <release version=\"1.0.0\" date=\"2026-12-22\">\n"
         "      <description>\n"
         "        <ul>\n"
         "          <li>First release.</li>\n"
         "        </ul>\n"
         "      </description>\n"
         "    </release>\n"},
        {"an entry without items",
         "tallyhex (1.0.0) unstable; urgency=medium\n\n" + signature + "Tue, 22 Dec 2026 00:00:00 +0000\n",
         std::nullopt},
        {"a signature without a date",
         "tallyhex (1.0.0) unstable; urgency=medium\n\n  * First release.\n\n" + signature + "yesterday\n",
         std::nullopt},
        {"a signature with no month",
         "tallyhex (1.0.0) unstable; urgency=medium\n\n  * First release.\n\n" + signature
             + "Tue, 22 Dez 2026 00:00:00 +0000\n",
         std::nullopt},
    };
    TemporaryDirectory directory;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string changelog = WriteFile(directory / "changelog", c.changelog);
        // The definition stands before -P because CMake sets only those variables for a script
        // that precede it.
        const RunResult run = RunProgram(
            {{CMAKE_COMMAND, "-DCHANGELOG=" + changelog, "-P", SOURCE_DIR "/tools/changelog_releases.cmake"},
             {},
             {},
             true});
        if (c.printed) {
            EXPECT_EQ(run.status, 0);
            // Compared whole, so indentation, order and escaping count too, as does the date's
            // form: day 5 of Feb must come out as 02-05, with both numbers padded.
            EXPECT_EQ(run.output, *c.printed);
        } else {
            EXPECT_NE(run.status, 0);
            // A failed status alone would also fit a script that could not be started; the
            // changelog's path followed by a colon ties the failure to the input.
            EXPECT_NE(run.output.find(changelog + ": "), std::string::npos) << run.output;
        }
    }
}

}  // namespace
