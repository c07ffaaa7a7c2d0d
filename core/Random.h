#pragma once

#include <cstdint>

// The program's one pseudo-random generator, shared by the random question set, the test
// runner, practice and the cheat sheet.

// Seeds the generator from the clock.
void Randomize();
// Seeds the generator with a fixed value, so that a run can be repeated.
void RandSeed(std::uint32_t seed);
// A whole number from 0 to n - 1, uniformly; 0 when n is 0 or less.
int Random(int n);
