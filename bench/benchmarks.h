#pragma once

#include <string>

// Each registers its group of benchmarks with the figures the summary prints for them.

// How many times each benchmark is repeated: the full run, or the short form that CI runs to
// check the ratios against the committed ones.
struct RunLength {
    int repetitions = 20;  // of each paint and response
    int childRepetitions = 10;  // of each run of a program
    int childIterations = 4;  // runs of the program in each repetition
    bool longSession = true;  // the session of 5000 events, which takes seconds a run
};
const RunLength& Length();
void UseShortRun();

// The floor: one fill of a 640 by 440 surface. Returns the name of the benchmark the other
// groups measure against.
std::string RegisterFloorBenchmarks();
// Paint and Scale: one full paint of every window, and its internal-command redraw.
void RegisterWindowBenchmarks(const std::string& floor);
// Response: from one event to the updated surface.
void RegisterResponseBenchmarks(const std::string& floor);
// Start-up and sessions of the program against bare Qt programs that write the same PNG.
void RegisterStartupBenchmarks();
// Import: the largest results file accepted, read and merged, in seconds and peak memory.
void RegisterImportBenchmarks();
