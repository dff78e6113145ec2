#pragma once

#include <chrono>
#include <string>

// Each registers its group of benchmarks with the figures the summary prints for them.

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

// The seconds since an earlier time of the steady clock.
double SecondsSince(const std::chrono::steady_clock::time_point& start);
