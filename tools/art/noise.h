#pragma once

#include <cstdint>

/// Deterministic noise: the same arguments give the same values on every run and machine.
namespace art::noise {

/// 32-bit integer hash of a lattice point and a seed.
uint32_t hash(int32_t x, int32_t y, uint32_t seed);

/// Hash mapped to 0..1.
double unit(int32_t x, int32_t y, uint32_t seed);

/// Smooth value noise in 0..1 at (x, y) with unit lattice spacing. A period > 0 wraps the
/// lattice in that axis, so the noise tiles with that period.
double value(double x, double y, uint32_t seed, int periodX = 0, int periodY = 0);

/// Fractal sum of `octaves` value-noise layers, each twice the frequency and half the weight of
/// the one before; result in 0..1. `cell` is the lattice spacing of the first octave in
/// the caller's units; periods (in the caller's units, whole multiples of `cell`, else the
/// noise will not tile) make it tile.
double fractal(double x, double y, double cell, int octaves, uint32_t seed, int periodX = 0, int periodY = 0);

/// Small deterministic random sequence for placing things (stones, puffs, sparks).
class Sequence {
  public:
    explicit Sequence(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    /// Next value in 0..1.
    double next();
    /// Next value in lo..hi.
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

  private:
    uint32_t state_;
};

}  // namespace art::noise
