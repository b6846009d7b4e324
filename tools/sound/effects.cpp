/*
 * Synthesises the game's sound effects sample by sample from noise, filters, sweeps and sines,
 * each shaped by an envelope. Explosions and shots share one recipe each and differ only in their
 * parameters, while the click and the metal hit are built directly. Each sound ends the same way:
 * its edges are faded, then its level is normalised.
 */
#include "effects.h"

#include <cmath>

namespace sound {

namespace {

Samples make(double seconds) {
    // The product is cut to whole samples, and they start silent.
    return Samples(static_cast<size_t>(seconds * kRate), 0.0f);
}

double timeOf(size_t i) {
    return static_cast<double>(i) / kRate;
}

// A boom: low-passed noise whose cutoff falls, under a falling sine thump, with sparse crackle.
// `attack` is how long the blast takes to swell (s); `bright` scales the noise cutoff.
struct Blast {
    double seconds, attack, decay, thumpFrom, thumpTo, bright;
    uint32_t seed;
};

Samples explosion(const Blast& b) {
    Samples s = make(b.seconds);
    // The crackle has its own generator and seed, so its spikes do not follow the noise used for
    // the body.
    Noise noise(b.seed), crackle(b.seed + 7);
    LowPass body, rumble;
    Sweep thump(b.thumpFrom, b.thumpTo, 0.6);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = timeOf(i);
        double env = envelope(t, b.attack, b.decay);
        // With bright 0.7 the cutoff starts at 2950 Hz and sinks towards 150; at decay 0.28 it is
        // near 1180 Hz after 0.098 s.
        double cutoff = 150 + b.bright * 4000 * std::exp(-t / (b.decay * 0.35));
        double n = body.step(noise.next(), cutoff);
        // Takes a second noise value per sample, so body and rumble are fed different values. The
        // rumble swells over twice the attack and fades more slowly than the rest.
        double low = rumble.step(noise.next(), 90) * 3.0 * envelope(t, b.attack * 2, b.decay * 1.6);
        double boom = thump.next(t) * envelope(t, b.attack, b.decay * 0.5);
        double c = crackle.next();
        // Values up to 0.985 give silence, which keeps the crackle sparse; 0.99 gives 0.594 before
        // the envelope and bright.
        double crack = (c > 0.985 ? c * 0.6 : 0.0) * envelope(t, b.attack, b.decay * 0.8) * b.bright;
        // tanh bends loud sums smoothly and holds them within -1 and 1, however the layers add up.
        s[i] = static_cast<float>(std::tanh(1.6 * (n * env * 1.2 + low + boom * 0.9 + crack)));
    }
    fadeEdges(s, 0.001, 0.05);
    normalise(s, 0.9f);
    return s;
}

// A shot: crack of band-passed noise, a pitch-dropping thump, and a short noisy tail.
struct Gun {
    double seconds, attack, decay, thumpFrom, thumpTo, crackHz, crackLevel;
    uint32_t seed;
};

Samples shot(const Gun& g) {
    Samples s = make(g.seconds);
    Noise noise(g.seed);
    BandPass band;
    LowPass tail;
    Sweep thump(g.thumpFrom, g.thumpTo, 0.12);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = timeOf(i);
        // One noise value feeds both filters, so the crack and the airy tail come from the same
        // noise.
        double w = noise.next();
        // The crack's decay is fixed at 0.018 s; g.decay lengthens only the thump and the tail.
        double crack = band.step(w, g.crackHz, 1.2) * envelope(t, g.attack, 0.018) * g.crackLevel;
        double body = thump.next(t) * envelope(t, g.attack, g.decay);
        // The tail dulls quickly: its cutoff is 2800 Hz at the start and about 1220 Hz after 0.05
        // s.
        double air = tail.step(w, 300 + 2500 * std::exp(-t / 0.05)) * envelope(t, g.attack, g.decay * 1.4);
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
        // No tanh here, so the level rests on normalise alone.
        s[i] = static_cast<float>(tick * 1.5 + tone * 0.5);
    }
    fadeEdges(s, 0.0003, 0.01);
    normalise(s, 0.7f);
    return s;
}

Samples playerFire() {
    return shot({.seconds = 0.7,
                 .attack = 0.005,
                 .decay = 0.11,
                 .thumpFrom = 130,
                 .thumpTo = 42,
                 .crackHz = 1800,
                 .crackLevel = 2.2,
                 .seed = 21});
}

// Shorter, higher and sharper than the player's shot: the thump falls from 300 to 140 instead of
// 130 to 42, and the attack is 0.0007 s against 0.005.
Samples enemyFire() {
    return shot({.seconds = 0.4,
                 .attack = 0.0007,
                 .decay = 0.05,
                 .thumpFrom = 300,
                 .thumpTo = 140,
                 .crackHz = 3500,
                 .crackLevel = 2.5,
                 .seed = 31});
}

Samples nonFatalHit() {
    Samples s = make(1.0);
    Noise noise(41);
    LowPass grit;
    // Inharmonic partials of struck steel plate.
    const double partials[][3] = {
        {784, 1.0, 0.28}, {1847, 0.7, 0.18}, {2830, 0.5, 0.12}, {4070, 0.35, 0.08}, {5355, 0.2, 0.05}};
    for (size_t i = 0; i < s.size(); ++i) {
        double t = timeOf(i);
        double ring = 0;
        // Each row holds frequency in Hz, level and decay. Higher partials are weaker and die
        // sooner, so the ring ends on its 784 Hz partial.
        for (const auto& p : partials)
            ring += p[1] * std::sin(2 * M_PI * p[0] * t) * envelope(t, 0.003, p[2]);
        double hit = grit.step(noise.next(), 1800) * envelope(t, 0.003, 0.04) * 2.2;
        s[i] = static_cast<float>(std::tanh(ring * 0.6 + hit));
    }
    fadeEdges(s, 0.0005, 0.08);
    normalise(s, 0.8f);
    return s;
}

Samples enemyExplosion() {
    return explosion({.seconds = 1.4,
                      .attack = 0.012,
                      .decay = 0.28,
                      .thumpFrom = 95,
                      .thumpTo = 38,
                      .bright = 0.7,
                      .seed = 51});
}

// Slower and deeper than the enemy's: the blast swells over 0.03 s, and its rumble over 0.06 s
// with a decay of 0.8.
Samples playerExplosion() {
    return explosion({.seconds = 2.4,
                      .attack = 0.03,
                      .decay = 0.5,
                      .thumpFrom = 60,
                      .thumpTo = 25,
                      .bright = 0.5,
                      .seed = 61});
}

}  // namespace sound
