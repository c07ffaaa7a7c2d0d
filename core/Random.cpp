/*
 * Both ways of seeding and every draw share one engine, so a seeding changes all later draws.
 */
#include "core/Random.h"

#include <chrono>
#include <random>

namespace {

std::mt19937& generator()
{
    // Unseeded, each process draws the same sequence.
    static std::mt19937 engine(5489u);
    return engine;
}

}  // namespace

void Randomize()
{
    // Nanoseconds, so that two seedings in quick succession still differ.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    std::seed_seq seed{std::uint32_t(ticks), std::uint32_t(ticks >> 32)};
    generator().seed(seed);
}

void RandSeed(std::uint32_t seed) { generator().seed(seed); }

int Random(int n)
{
    // The distribution requires a range that is not empty; returning here also uses up no draw.
    if (n <= 0)
        return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(generator());
}
