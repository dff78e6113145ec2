#pragma once

#include "platform/window.h"

#include <string>
#include <vector>

// The keyboard's way to the numbers that the Patterns view, the Conjunction Analyzer and the data
// entry pick with the mouse: while no candidate is shown, an arrow key shows KeyCandidate at
// start; then the arrows move it, Up and Down by one number, Left and Right by columnStep
// numbers, within 1..54. Space, Return and Enter pick it as a left press would, Shift+Space and
// the context-menu key as a right press would.
enum class CandidateKey { Other, Moved, LeftPick, RightPick };
CandidateKey ApplyCandidateKey(const Message& key, int start, int columnStep);

// The candidate in words, when one is shown.
void SayCandidate(std::vector<std::string>& lines);
