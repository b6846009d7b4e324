#pragma once

#include <cstdint>
#include <vector>

/// Small deterministic synthesis kit for the game's effects and music (mono, float samples).
namespace sound {

inline constexpr int kRate = 44100;  ///< samples per second of every sound

using Samples = std::vector<float>;

/// Deterministic white noise in -1..1.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed * 747796405u + 2891336453u) {}
    float next();

  private:
    uint32_t state_;
};

/// One-pole low-pass filter; cutoff in Hz may change per sample.
class LowPass {
  public:
    float step(float x, double cutoffHz);

  private:
    float y_ = 0;
};

/// State-variable band-pass filter (resonant); centre in Hz, q >= 0.5.
class BandPass {
  public:
    float step(float x, double centreHz, double q);

  private:
    float low_ = 0, band_ = 0;
};

/// Envelope: linear attack of `attack` s, then exponential decay with time constant `decay` s.
double envelope(double t, double attack, double decay);

/// A tone whose frequency glides exponentially from `f0` to `f1` Hz over `glide` s, as a
/// running phase: call once per sample, returns the sine.
class Sweep {
  public:
    Sweep(double f0, double f1, double glide) : f0_(f0), f1_(f1), glide_(glide) {}
    double next(double t);

  private:
    double f0_, f1_, glide_, phase_ = 0;
};

/// Karplus-Strong plucked string of `freq` Hz lasting `seconds`, brightness 0..1.
Samples pluck(double freq, double seconds, double brightness, uint32_t seed);

/// Scales so that the largest magnitude is `peak` (0..1).
void normalise(Samples& s, float peak);

/// Fades the first `in` and last `out` seconds linearly (avoids clicks at a sound's edges).
void fadeEdges(Samples& s, double in, double out);

}  // namespace sound
