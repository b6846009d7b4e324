#include "effects.h"

#include <cmath>

namespace sound {

namespace {

Samples make(double seconds) {
    return Samples(static_cast<size_t>(seconds * kRate), 0.0f);
}

double timeOf(size_t i) {
    return static_cast<double>(i) / kRate;
}

// A boom: low-passed noise whose cutoff falls, under a falling sine thump, with sparse crackle.
Samples explosion(double seconds, double thumpFrom, double thumpTo, double decay, uint32_t seed) {
    Samples s = make(seconds);
    Noise noise(seed), crackle(seed + 7);
    LowPass body, rumble;
    Sweep thump(thumpFrom, thumpTo, 0.6);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = timeOf(i);
        double env = envelope(t, 0.004, decay);
        double cutoff = 200 + 5000 * std::exp(-t / (decay * 0.35));
        double n = body.step(noise.next(), cutoff);
        double low = rumble.step(noise.next(), 90) * 3.0 * envelope(t, 0.03, decay * 1.6);
        double boom = thump.next(t) * envelope(t, 0.002, decay * 0.5);
        double c = crackle.next();
        double crack = (c > 0.985 ? c * 0.6 : 0.0) * std::exp(-t / (decay * 0.8));
        s[i] = static_cast<float>(std::tanh(1.6 * (n * env * 1.2 + low + boom * 0.9 + crack)));
    }
    fadeEdges(s, 0.001, 0.05);
    normalise(s, 0.9f);
    return s;
}

// A shot: crack of bright noise, a pitch-dropping thump, and a short noisy tail.
Samples shot(double seconds, double thumpFrom, double thumpTo, double bandHz, double decay, uint32_t seed) {
    Samples s = make(seconds);
    Noise noise(seed);
    BandPass band;
    LowPass tail;
    Sweep thump(thumpFrom, thumpTo, 0.12);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = timeOf(i);
        double w = noise.next();
        double crack = band.step(w, bandHz, 1.2) * envelope(t, 0.001, 0.018) * 2.5;
        double body = thump.next(t) * envelope(t, 0.002, decay);
        double air = tail.step(w, 300 + 2500 * std::exp(-t / 0.05)) * envelope(t, 0.003, decay * 1.4);
        s[i] = static_cast<float>(std::tanh(1.4 * (crack + body + air * 1.5)));
    }
    fadeEdges(s, 0.0005, 0.04);
    normalise(s, 0.85f);
    return s;
}

}  // namespace

Samples buttonClick() {
    Samples s = make(0.06);
    Noise noise(11);
    BandPass band;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = timeOf(i);
        double tick = band.step(noise.next(), 3200, 3.0) * envelope(t, 0.0005, 0.006);
        double tone = std::sin(2 * M_PI * 1750 * t) * envelope(t, 0.0008, 0.012);
        s[i] = static_cast<float>(tick * 1.5 + tone * 0.5);
    }
    fadeEdges(s, 0.0003, 0.01);
    normalise(s, 0.7f);
    return s;
}

Samples playerFire() {
    return shot(0.55, 130, 42, 2400, 0.11, 21);
}

Samples enemyFire() {
    return shot(0.4, 260, 110, 4200, 0.06, 31);
}

Samples nonFatalHit() {
    Samples s = make(0.6);
    Noise noise(41);
    LowPass grit;
    // Inharmonic partials of struck steel plate.
    const double partials[][3] = {
        {523, 1.0, 0.16}, {1231, 0.6, 0.10}, {1887, 0.45, 0.07}, {2713, 0.3, 0.05}, {3570, 0.2, 0.035}};
    for (size_t i = 0; i < s.size(); ++i) {
        double t = timeOf(i);
        double ring = 0;
        for (const auto& p : partials)
            ring += p[1] * std::sin(2 * M_PI * p[0] * t) * envelope(t, 0.001, p[2]);
        double hit = grit.step(noise.next(), 1800) * envelope(t, 0.001, 0.04) * 2.2;
        s[i] = static_cast<float>(std::tanh(ring * 0.6 + hit));
    }
    fadeEdges(s, 0.0005, 0.08);
    normalise(s, 0.8f);
    return s;
}

Samples enemyExplosion() {
    return explosion(1.3, 95, 38, 0.28, 51);
}

Samples playerExplosion() {
    return explosion(2.0, 70, 28, 0.5, 61);
}

}  // namespace sound
