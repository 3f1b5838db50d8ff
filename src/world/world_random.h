#pragma once
#include <cstdint>

namespace tarmac {

// The generators' random numbers: SplitMix64, the same sequence on every platform and
// compiler (the standard distributions are not), so a seed always builds the same
// world. Sub-streams from Hash keep one block's dice apart from the next block's.
class WorldRandom {
 public:
  explicit WorldRandom(std::uint64_t seed) : state_(seed) {}

  static std::uint64_t Hash(std::uint64_t a, std::uint64_t b = 0, std::uint64_t c = 0) {
    WorldRandom r(a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull) * 0xBF58476D1CE4E5B9ull ^
                  (c + 0x94D049BB133111EBull));
    r.Next();
    return r.Next();
  }

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // [0, 1)
  float Uniform() { return float(Next() >> 40) / float(1ull << 24); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
  // [0, n)
  int Below(int n) { return n > 0 ? int(Next() % std::uint64_t(n)) : 0; }
  bool Chance(float p) { return Uniform() < p; }

 private:
  std::uint64_t state_;
};

}  // namespace tarmac
