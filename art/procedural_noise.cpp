/*
 * Derives all its randomness from one integer hash. SeededNoise hashes lattice coordinates
 * together with the seed and a salt, so a point's value does not depend on the order of calls.
 * SeededSequence instead hashes a running state, so there each draw depends on how many came
 * before. Changing a hash constant, a salt or an octave offset changes every texture built on it.
 */
#include "art/procedural_noise.h"

#include <cmath>

namespace kugidama {

namespace {

std::uint32_t Mix(std::uint32_t x) {
    // A well-spread 32-bit integer hash: small changes of the input flip about half the bits.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

double Fade(double t) {
    // Runs from 0 to 1 with zero slope and curvature at both ends, so neighbouring lattice cells
    // join without visible seams.
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

constexpr double kTwoPi = 6.283185307179586;

}  // namespace

std::uint32_t SeededNoise::HashCell(int x, int y, std::uint32_t salt) const {
    // Negative coordinates wrap to unsigned values, which is well defined. The salt gives one
    // lattice point several unrelated hashes.
    return Mix(static_cast<std::uint32_t>(x) * 0x8da6b343U ^
               static_cast<std::uint32_t>(y) * 0xd8163841U ^ Mix(seed_ + salt * 0x9e3779b9U));
}

double SeededNoise::Hash01(int x, int y, std::uint32_t salt) const {
    // The upper 24 bits divided by 2^24, so 1 itself is never reached.
    return (HashCell(x, y, salt) >> 8) * (1.0 / 16777216.0);
}

double SeededNoise::Gradient(double x, double y) const {
    // Floor, not truncation: -0.3 belongs to cell -1 with offset 0.7, whereas a plain cast would
    // put it in cell 0.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const double dx = x - fx;
    const double dy = y - fy;
    auto corner = [&](int cx, int cy) {
        const double angle = Hash01(ix + cx, iy + cy, 1) * kTwoPi;
        // A unit vector in a hashed direction, dotted with the offset from this corner. At a
        // lattice point the noise is therefore 0.
        return std::cos(angle) * (dx - cx) + std::sin(angle) * (dy - cy);
    };
    const double u = Fade(dx);
    const double v = Fade(dy);
    // Scaled so that the extremes come close to -1 and 1.
    return 1.41 * Lerp(Lerp(corner(0, 0), corner(1, 0), u), Lerp(corner(0, 1), corner(1, 1), u), v);
}

double SeededNoise::Fractal(double x, double y, int octaves, double gain) const {
    double sum = 0.0;
    double weight = 1.0;
    double total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        // A fixed offset per octave keeps the lattices of the octaves from lining up.
        sum += weight * Gradient(x + i * 17.31, y - i * 9.77);
        total += weight;
        weight *= gain;
        x *= 2.0;
        y *= 2.0;
    }
    // Dividing by the summed weights keeps the range of a single octave: three at gain 0.5 weigh
    // 1.75. At least one octave is needed, or this is 0 / 0.
    return sum / total;
}

double SeededNoise::Turbulence(double x, double y, int octaves) const {
    double sum = 0.0;
    double weight = 1.0;
    double total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        // The absolute value folds the noise at its zero crossings, which makes the creases.
        sum += weight * std::fabs(Gradient(x + i * 5.13, y + i * 11.7));
        total += weight;
        weight *= 0.5;
        x *= 2.0;
        y *= 2.0;
    }
    return sum / total;
}

SeededNoise::Cells SeededNoise::Cellular(double x, double y, double jitter) const {
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    Cells cells{1e9, 1e9, 0, 0.0, 0.0};
    for (int cy = iy - 1; cy <= iy + 1; ++cy) {
        for (int cx = ix - 1; cx <= ix + 1; ++cx) {
            // Separate salts for x and y keep the points off a diagonal; jitter 0 puts each at its
            // cell's centre.
            const double px = cx + 0.5 + jitter * (Hash01(cx, cy, 2) - 0.5);
            const double py = cy + 0.5 + jitter * (Hash01(cx, cy, 3) - 0.5);
            const double d = std::hypot(px - x, py - y);
            if (d < cells.nearest) {
                // The old nearest must move down before it is overwritten.
                cells.second = cells.nearest;
                cells.nearest = d;
                cells.nearest_id = HashCell(cx, cy, 4);
                cells.nearest_x = px;
                cells.nearest_y = py;
            } else if (d < cells.second) {
                cells.second = d;
            }
        }
    }
    return cells;
}

std::uint32_t SeededSequence::Next() {
    // The odd step visits all 2^32 states before any repeats.
    state_ += 0x9e3779b9U;
    return Mix(state_);
}

double SeededSequence::Uniform(double low, double high) {
    return low + (high - low) * ((Next() >> 8) * (1.0 / 16777216.0));
}

}  // namespace kugidama
