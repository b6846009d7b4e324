/*
 * Turns integers into repeatable pseudo-random numbers and blends them into noise. hash scrambles
 * a lattice point, unit scales that to a fraction, value blends the four corners round a point,
 * and fractal adds up layers of value. Sequence stands apart: each call advances its own state, so
 * the order of calls decides the numbers.
 */
#include "noise.h"

#include <cmath>

namespace art::noise {

uint32_t hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

double unit(int32_t x, int32_t y, uint32_t seed) {
    return hash(x, y, seed) / 4294967295.0;
}

namespace {

int wrap(int v, int period) {
    if (period <= 0) return v;
    // The remainder takes the sign of v, so a negative one is moved up: with period 4, -1 gives 3.
    int m = v % period;
    return m < 0 ? m + period : m;
}

double smooth(double t) {
    // Slope and curvature are zero at both ends, so neighbouring cells join without a crease.
    return t * t * t * (t * (t * 6 - 15) + 10);
}

}  // namespace

double value(double x, double y, uint32_t seed, int periodX, int periodY) {
    double fx = std::floor(x), fy = std::floor(y);
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    double tx = smooth(x - fx), ty = smooth(y - fy);
    int xa = wrap(x0, periodX), xb = wrap(x0 + 1, periodX);
    int ya = wrap(y0, periodY), yb = wrap(y0 + 1, periodY);
    double v00 = unit(xa, ya, seed), v10 = unit(xb, ya, seed);
    double v01 = unit(xa, yb, seed), v11 = unit(xb, yb, seed);
    double top = v00 + (v10 - v00) * tx;
    double bottom = v01 + (v11 - v01) * tx;
    return top + (bottom - top) * ty;
}

double fractal(double x, double y, double cell, int octaves, uint32_t seed, int periodX, int periodY) {
    double sum = 0, weight = 1, total = 0;
    double freq = 1.0 / cell;
    // Counted in cells and doubled along with freq: a period of 64 with cell 16 gives 4, then 8,
    // so each octave repeats after 64 units.
    int px = periodX > 0 ? static_cast<int>(std::lround(periodX / cell)) : 0;
    int py = periodY > 0 ? static_cast<int>(std::lround(periodY / cell)) : 0;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * value(x * freq, y * freq, seed + 101u * i, px, py);
        total += weight;
        weight *= 0.5;
        freq *= 2;
        px *= 2;
        py *= 2;
    }
    return sum / total;
}

double Sequence::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ / 4294967295.0;
}

}  // namespace art::noise
