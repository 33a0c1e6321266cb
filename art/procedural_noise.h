// Seeded procedural noise for the textures. Every value depends only on the seed and the
// coordinates, so the pictures come out the same on every run.
#pragma once

#include <cstdint>

namespace kugidama {

class SeededNoise {
  public:
    explicit SeededNoise(std::uint32_t seed) : seed_(seed) {}

    // Gradient noise in about -1..1, smooth, one feature per unit.
    double Gradient(double x, double y) const;
    // Sum of octaves of gradient noise, each at twice the frequency and `gain` times the weight.
    double Fractal(double x, double y, int octaves, double gain = 0.5) const;
    // Sum of octaves of |gradient noise|: the creased look of smoke and flames.
    double Turbulence(double x, double y, int octaves) const;

    // Cellular noise: the distances to the nearest and second-nearest of one jittered point per
    // unit cell, and a hash of the nearest cell for flat per-cell colouring.
    struct Cells {
        double nearest;
        double second;
        std::uint32_t nearest_id;
        double nearest_x;  // the nearest point itself
        double nearest_y;
    };
    Cells Cellular(double x, double y, double jitter = 1.0) const;

    // A hash of an integer lattice point in 0..1.
    double Hash01(int x, int y, std::uint32_t salt = 0) const;

  private:
    std::uint32_t HashCell(int x, int y, std::uint32_t salt) const;
    std::uint32_t seed_;
};

// Small seeded generator for the few random choices of a drawing (splash positions and the like).
class SeededSequence {
  public:
    explicit SeededSequence(std::uint32_t seed) : state_(seed) {}
    std::uint32_t Next();
    // Uniform in [low, high).
    double Uniform(double low, double high);

  private:
    std::uint32_t state_;
};

}  // namespace kugidama
