// Memory over a long session: the same input again and again, as a user gives it for hours.
// Whatever a window, a redraw or a dialog takes must go with it, so that the peak stays flat
// after a warm-up. Each session runs in a process of its own, so that one's peak hides no other's.

#include "support/peak_memory.h"
#include "support/program_fixture.h"

#include <cstdio>

namespace {

struct Session {
    const char* testName;
    const char* what;
    std::string opening;  // events before the rounds
    std::string round;  // the events of one round
    int rounds;  // the first tenth is the warm-up
};

void PrintTo(const Session& session, std::ostream* out) { *out << session.what; }

std::string EachViewOpenedAndLeft()
{
    std::string round;
    for (int button = 1000; button <= 1009; ++button)
        round += "button " + std::to_string(button) + "\nbutton 1013\n";
    return round;
}

class LongSessionTest : public ProgramTest, public testing::WithParamInterface<Session> {};

TEST_P(LongSessionTest, KeepsThePeakMemoryFlat)
{
    const Session& session = GetParam();
    PlayEvents(session.opening);
    const int warmUp = session.rounds / 10;
    long peakAfterWarmUp = 0;
    for (int round = 1; round <= session.rounds; ++round) {
        ASSERT_NO_FATAL_FAILURE(PlayEvents(session.round)) << "round " << round;
        if (round == warmUp)
            peakAfterWarmUp = PeakResidentKibibytes();
    }
    const long peakAtEnd = PeakResidentKibibytes();
    std::printf("memory of a long session, %s: peak resident %ld KiB after %d rounds, %ld KiB after %d (%+ld KiB)%s\n",
                session.what, peakAfterWarmUp, warmUp, peakAtEnd, session.rounds, peakAtEnd - peakAfterWarmUp,
                PeakMemoryMeasured ? "" : "; not a measure under the sanitizers, which hold freed memory back");
    if (PeakMemoryMeasured) {
        EXPECT_LE(peakAtEnd - peakAfterWarmUp, AllowedPeakGrowthKibibytes) << "the peak memory grew";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, LongSessionTest,
    testing::Values(Session{"ViewsOpenedAndLeft", "each view of the board opened and left by Exit, 10000 times", "",
                            EachViewOpenedAndLeft(), 1000},
                    // Each step redraws the date, the numbers and the month through a device
                    // context of the view's own, without a Paint.
                    Session{"RedrawsWithoutAPaint", "8 Draws Ahead and Back in the chart date view", "button 1004\n",
                            "button 1024\nbutton 1023\n", 10000},
                    Session{"HelpDialogs", "the Frequency Analyzer's help opened and closed", "",
                            "menu 109\ndialog close\n", 10000}),
    [](const testing::TestParamInfo<Session>& info) { return info.param.testName; });

}  // namespace
