// A small deterministic generator: the same seed gives the same mutants on
// every machine, so that a run can be repeated from its seed alone.
#pragma once
#include <cstddef>
#include <cstdint>

class FuzzRandom {
public:
    explicit FuzzRandom(uint64_t seed) : state(seed ? seed : 0x9E3779B97F4A7C15ull) {}

    uint64_t Next() {
        // xorshift64*
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Dull;
    }
    // Uniform in [0, n); 0 when n is 0.
    size_t Below(size_t n) { return n ? static_cast<size_t>(Next() % n) : 0; }
    bool OneIn(size_t n) { return Below(n) == 0; }

private:
    uint64_t state;
};
