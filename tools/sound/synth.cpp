/*
 * Generates and shapes sounds sample by sample. Noise, the filters and Sweep carry state between
 * calls, so an instance has to be stepped in sample order; envelope depends only on its arguments.
 * pluck runs seeded noise through a low-pass and a feedback line, while normalise and fadeEdges
 * rework a finished buffer in place.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace sound {

float Noise::next() {
    state_ = state_ * 747796405u + 2891336453u;
    uint32_t word = ((state_ >> ((state_ >> 28u) + 4u)) ^ state_) * 277803737u;
    word = (word >> 22u) ^ word;
    return static_cast<float>(word / 2147483647.5 - 1.0);
}

float LowPass::step(float x, double cutoffHz) {
    double a = 1.0 - std::exp(-2.0 * M_PI * std::max(1.0, cutoffHz) / kRate);
    y_ += static_cast<float>(a * (x - y_));
    return y_;
}

float BandPass::step(float x, double centreHz, double q) {
    double f = 2.0 * std::sin(M_PI * std::min(centreHz, kRate / 6.0) / kRate);
    double damp = 1.0 / std::max(0.5, q);
    // The order matters: low_ moves by the previous band_, then high uses the new low_.
    low_ += static_cast<float>(f * band_);
    float high = x - low_ - static_cast<float>(damp) * band_;
    band_ += static_cast<float>(f * high);
    return band_;
}

double envelope(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

double Sweep::next(double t) {
    double k = std::min(1.0, t / glide_);
    double f = f0_ * std::pow(f1_ / f0_, k);
    // Summing the phase keeps the sine continuous while f changes; t should advance by 1 / kRate
    // per call to match.
    phase_ += 2.0 * M_PI * f / kRate;
    return std::sin(phase_);
}

Samples pluck(double freq, double seconds, double brightness, uint32_t seed) {
    const int n = static_cast<int>(seconds * kRate);
    const int period = std::max(2, static_cast<int>(std::lround(kRate / freq)));
    std::vector<float> line(period);
    Noise noise(seed);
    LowPass soften;
    for (auto& v : line) v = soften.step(noise.next(), 800 + 9000 * brightness);
    Samples out(n);
    // Slight decay per round keeps long notes from ringing forever.
    const float keep = 0.996f;
    int idx = 0;
    for (int i = 0; i < n; ++i) {
        int nxt = (idx + 1) % period;
        float v = line[idx];
        // Averaging with the neighbour damps high partials fastest. v was read beforehand, so the
        // first round plays the noise itself.
        line[idx] = keep * 0.5f * (line[idx] + line[nxt]);
        out[i] = v;
        idx = nxt;
    }
    return out;
}

void normalise(Samples& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m <= 0) return;
    float k = peak / m;
    for (float& v : s) v *= k;
}

void fadeEdges(Samples& s, double in, double out) {
    const int n = static_cast<int>(s.size());
    int a = std::min(n, static_cast<int>(in * kRate)), b = std::min(n, static_cast<int>(out * kRate));
    // With a = 4 the gains are 0, 0.25, 0.5 and 0.75. Where both fades overlap, they multiply.
    for (int i = 0; i < a; ++i) s[i] *= static_cast<float>(i) / a;
    for (int i = 0; i < b; ++i) s[n - 1 - i] *= static_cast<float>(i) / b;
}

}  // namespace sound
