#pragma once

// Draws a new RandomSet: six different numbers from 1 to 54, in the order drawn, every set
// equally likely. Seeds the generator anew from the time of day (or FixedRandomSeed).
void GenerateRandomSet();
