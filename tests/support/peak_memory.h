#pragma once

// The peak resident memory of this process, as a figure that a long run must keep flat: what it
// is after a warm-up, against what it is at the end.

#include <cstdlib>
#include <fstream>
#include <string>

// Growth of the peak allowed from the end of the warm-up to the end of a run: caches of the
// toolkit that fill late, not memory kept per event.
constexpr long AllowedPeakGrowthKibibytes = 2048;

// The highest resident memory of this process so far (VmHWM), in KiB; -1 where unknown.
inline long PeakResidentKibibytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::atol(line.c_str() + 6);
    return -1;
}

// Under the sanitizers freed memory is held back for a while, so the peak says nothing there.
#ifdef TALLYHEX_SANITIZED
constexpr bool PeakMemoryMeasured = false;
#else
constexpr bool PeakMemoryMeasured = true;
#endif
