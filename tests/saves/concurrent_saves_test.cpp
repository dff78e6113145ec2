// Two runs that save into one history file at the same time: a draw that a run saved is never
// lost by the other, and a run whose save was refused says so with status 3.

#include "history/history_file.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

namespace fs = std::filesystem;

constexpr int Pairs = 20;

// A run without a display that enters the draw after the last one and saves it.
struct Saver {
    DrawRecord draw;
    std::string presses;  // the six regular numbers and the bonus number on the entry grid
};

const Saver Savers[2] = {
    {DrawRecord{{1, 2, 3, 4, 5, 6, 8}},
     "lbutton 39 158\nlbutton 39 197\nlbutton 39 236\nlbutton 39 275\nlbutton 39 314\nlbutton 39 353\n"
     "rbutton 80 158\n"},
    {DrawRecord{{7, 8, 9, 10, 11, 12, 14}},
     "lbutton 39 392\nlbutton 80 158\nlbutton 80 197\nlbutton 80 236\nlbutton 80 275\nlbutton 80 314\n"
     "rbutton 80 392\n"},
};

TEST(ConcurrentSavesTest, NoSavedDrawIsLostAndARefusedSaveEndsWithStatus3)
{
    TemporaryDirectory directory;
    const fs::path history = directory / "history.csv";
    fs::path events[2];
    for (int which = 0; which < 2; ++which) {
        events[which] = directory / ("events" + std::to_string(which));
        // Enter or Change, one draw ahead, the data entry; the draw; save.
        std::ofstream(events[which]) << "button 1006\nbutton 1022\nbutton 1020\n"
                                     << Savers[which].presses << "button 1000\n";
    }

    int saved[2] = {};
    int refused = 0;
    for (int pair = 1; pair <= Pairs; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        std::unique_ptr<ChildProcess> runs[2];
        for (int which = 0; which < 2; ++which)
            runs[which] = std::make_unique<ChildProcess>(
                Launch{.arguments = {TALLYHEX_BINARY, "--history", history, "--play", events[which]},
                       .environment = {{"XDG_RUNTIME_DIR", directory.Path().string()}}});
        for (int which = 0; which < 2; ++which) {
            ASSERT_TRUE(runs[which]->WaitForEnd());
            const std::string outcome = runs[which]->Outcome();
            if (outcome == "exit status 0") {
                ++saved[which];
                continue;
            }
            ASSERT_EQ(outcome, "exit status 3") << runs[which]->Errors();
            const std::string errors = runs[which]->Errors();
            EXPECT_TRUE(errors.ends_with("The draw is not saved: " + history.string()
                                         + " was changed by another program since it was read\n"))
                << errors;
            ++refused;
        }
        const HistoryReadResult read = ReadHistoryFile(history);
        ASSERT_EQ(read.status, HistoryReadResult::Status::Loaded) << read.error;
        EXPECT_EQ(read.draws.size(), std::size_t(1015 + saved[0] + saved[1]));
        for (int which = 0; which < 2; ++which)
            ASSERT_EQ(std::count(read.draws.begin(), read.draws.end(), Savers[which].draw), saved[which])
                << "a saved draw is lost";
    }
    std::cout << "concurrent saves: " << Pairs << " pairs of runs saving into one file, " << saved[0] + saved[1]
              << " draws saved and all kept, " << refused << " saves refused with status 3\n";
}

}  // namespace
