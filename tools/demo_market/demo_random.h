#pragma once
// A small random source with its own distributions: the standard library's distributions differ
// between implementations, and the demo market must come out byte for byte the same.
#include <cmath>
#include <cstdint>
#include <string_view>

namespace wex::demo {

class Random {
  public:
    explicit Random(uint64_t seed) {
        for (auto& s : state_) s = SplitMix(seed);
    }

    // A separate stream per purpose (per security, per factor), so that changing the draws of one
    // does not shift all the others.
    Random Fork(std::string_view salt) const {
        uint64_t h = 1469598103934665603ULL;
        for (const char c : salt) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        return Random(state_[0] ^ h);
    }

    uint64_t Next() {  // xoshiro256**
        const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
        const uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = Rotl(state_[3], 45);
        return result;
    }

    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    int Int(int lo, int hi) {  // both ends included
        return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
    }
    bool Chance(double p) { return Uniform() < p; }

    double Normal() {  // Box-Muller, one value per call
        const double u = 1.0 - Uniform();
        const double v = Uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    }

    // Student t scaled to unit variance: the fat tails of daily returns.
    double StudentT(int dof) {
        double chi2 = 0;
        for (int i = 0; i < dof; ++i) {
            const double n = Normal();
            chi2 += n * n;
        }
        return Normal() / std::sqrt(chi2 / dof) * std::sqrt((dof - 2.0) / dof);
    }

  private:
    static uint64_t SplitMix(uint64_t& x) {
        uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    uint64_t state_[4];
};

}  // namespace wex::demo
