#include "music.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <span>
#include <thread>
#include <vector>

namespace sound {

namespace {

// Also divisible by 4, so sixteenths (6300 samples) fall on whole samples and bars never drift.
constexpr int kBeat = kRate * 60 / 105;  // exactly 25200 samples
constexpr int kBeatsPerBar = 4;

double frequency(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Adds `note` into the loop at `start`, wrapping past the end back to the beginning.
void addWrapped(Samples& bus, long start, const Samples& note, float gain) {
    // `start` must not be negative, since % would then give a negative index. It may lie past the
    // end, and a long note may wrap more than once.
    const long n = static_cast<long>(bus.size());
    for (size_t i = 0; i < note.size(); ++i) bus[(start + static_cast<long>(i)) % n] += gain * note[i];
}

long beatToSample(double beat) {
    return static_cast<long>(std::lround(beat * kBeat));
}

// A drone of root, fifth and octave, each voice two slightly detuned tones. `detune` sets the pair
// (above and below the pitch, as fractions): the two speakers get different pairs, so the pad
// beats differently on each side and spreads across the stereo image instead of sitting centred.
Samples pad(int rootMidi, double seconds, double detuneUp, double detuneDown) {
    Samples s(static_cast<size_t>(seconds * kRate));
    const double voices[] = {frequency(rootMidi), frequency(rootMidi + 7), frequency(rootMidi + 12)};
    double amps[7];
    for (int h = 1; h <= 6; ++h) amps[h] = std::pow(0.55, h - 1) / h;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = std::min(1.0, t / 0.8) * std::min(1.0, (seconds - t) / 0.9);
        double v = 0;
        for (double f : voices) {
            for (int h = 1; h <= 6; ++h) {
                v += amps[h] * (std::sin(2 * M_PI * f * h * (1 + detuneUp) * t) +
                                std::sin(2 * M_PI * f * h * (1 - detuneDown) * t));
            }
        }
        s[i] = static_cast<float>(v * env * 0.12);
    }
    return s;
}

// A low tone carries the drum, with a burst of low-passed noise for the stroke. The noise seed is
// constant, so one rendering can serve every doum.
Samples doum() {
    Samples s(static_cast<size_t>(0.45 * kRate));
    Sweep body(120, 58, 0.15);
    Noise noise(5);
    LowPass skin;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        s[i] = static_cast<float>(body.next(t) * envelope(t, 0.002, 0.16) +
                                  skin.step(noise.next(), 500) * envelope(t, 0.001, 0.03) * 1.5);
    }
    fadeEdges(s, 0.0005, 0.05);
    return s;
}

// Noise filtered round `centre` plus a brief 880 Hz ping. The seed changes only the noise, which
// lets repeated strokes differ slightly.
Samples tek(uint32_t seed, double centre) {
    Samples s(static_cast<size_t>(0.12 * kRate));
    Noise noise(seed);
    BandPass band;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        s[i] = static_cast<float>(band.step(noise.next(), centre, 2.0) * envelope(t, 0.0008, 0.03) * 2.0 +
                                  std::sin(2 * M_PI * 880 * t) * envelope(t, 0.001, 0.015) * 0.3);
    }
    fadeEdges(s, 0.0003, 0.02);
    return s;
}

Samples shaker(uint32_t seed) {
    Samples s(static_cast<size_t>(0.06 * kRate));
    Noise noise(seed);
    BandPass band;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        s[i] = static_cast<float>(band.step(noise.next(), 7500, 1.0) * envelope(t, 0.004, 0.015));
    }
    fadeEdges(s, 0.001, 0.01);
    return s;
}

// A breathy reed flute (ney): a sine with weaker second and third partials, a vibrato that grows in
// over the first quarter second, and a breath of noise around the second partial. Sustained where
// the pluck dies away, so the sections it leads sound apart from those the pluck leads.
Samples ney(double freq, double seconds, uint32_t seed) {
    Samples s(static_cast<size_t>(seconds * kRate));
    Noise noise(seed);
    BandPass breath;
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double vibrato = 1 + 0.006 * std::sin(2 * M_PI * 5.2 * t) * std::min(1.0, t / 0.25);
        phase += 2 * M_PI * freq * vibrato / kRate;
        const double env = std::min(1.0, t / 0.06) * std::clamp((seconds - t) / 0.15, 0.0, 1.0);
        const double tone = std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase);
        s[i] = static_cast<float>(env * (0.6 * tone + 0.5 * breath.step(noise.next(), 2 * freq, 1.5)));
    }
    return s;
}

// `beat` counts from the start of the phrase, not of the bar, and both times are in beats; midi 69
// is 440 Hz.
struct Note {
    double beat, length;
    int midi;
};

// Four-bar phrases in D Phrygian dominant (D Eb F# G A Bb C): A and B with their answers, and the
// bridge's slow eight-bar line over G.
const Note kPhraseA[] = {{0, 1, 69},    {1, .5, 70},    {1.5, .5, 69}, {2, 1, 67},  {3, 1, 66},
                         {4, .5, 67},   {4.5, .5, 66},  {5, 1, 63},    {6, 2, 62},  {8, .5, 62},
                         {8.5, .5, 63}, {9, .5, 66},    {9.5, .5, 67}, {10, 1, 69}, {11, 1, 72},
                         {12, .5, 70},  {12.5, .5, 69}, {13, 1, 67},   {14, 2, 69}};
const Note kAnswerA[] = {{0, 1, 69},    {1, .5, 70},    {1.5, .5, 69}, {2, 1, 67},     {3, 1, 66},
                         {4, .5, 67},   {4.5, .5, 66},  {5, 1, 63},    {6, 2, 62},     {8, .5, 74},
                         {8.5, .5, 72}, {9, .5, 70},    {9.5, .5, 69}, {10, 1, 67},    {11, 1, 70},
                         {12, .5, 69},  {12.5, .5, 67}, {13, .5, 66},  {13.5, .5, 63}, {14, 2, 62}};
const Note kPhraseB[] = {{0, 1.5, 74}, {1.5, .5, 72},  {2, 1, 70},  {3, 1, 69},  {4, .5, 70},   {4.5, .5, 69},
                         {5, .5, 67},  {5.5, .5, 66},  {6, 2, 67},  {8, .5, 66}, {8.5, .5, 67}, {9, 1, 69},
                         {10, .5, 67}, {10.5, .5, 66}, {11, 1, 63}, {12, 4, 62}};
const Note kAnswerB[] = {{0, 1.5, 74},  {1.5, .5, 75}, {2, 1, 74},    {3, 1, 72},   {4, .5, 70},
                         {4.5, .5, 72}, {5, .5, 70},   {5.5, .5, 69}, {6, 2, 70},   {8, .5, 69},
                         {8.5, .5, 70}, {9, 1, 72},    {10, 1, 70},   {11, .5, 69}, {11.5, .5, 67},
                         {12, 2, 66},   {14, 2, 69}};
const Note kBridge[] = {{0, 2, 67},  {2, 1, 70},  {3, 1, 69},  {4, 4, 67},  {8, 2, 72},  {10, 1, 70},
                        {11, 1, 69}, {12, 4, 70}, {16, 2, 74}, {18, 2, 72}, {20, 4, 70}, {24, 2, 69},
                        {26, 1, 67}, {27, 1, 66}, {28, 2, 67}, {30, 2, 69}};

enum class Groove {
    Full,  // maqsum: doum on 1 and 5, tek on 2, 4 and 7 (in eighths), shaker on every sixteenth
    Half,  // the bridge's half time: one doum and one tek a bar, shaker on the eighths
    Bare,  // the turnaround: doums alone
};

struct Line {
    std::span<const Note> notes;
    double beat;  // within the section
    int transpose;
    double brightness;  // of the pluck
};

// Who leads a section: the plucked oud, placed left, or the ney, placed right.
enum class Voice { Pluck, Ney };

// How the bass moves: "dum . . da dum" on the root, driving eighths that climb to the fifth, or one
// long note a bar.
enum class Bass { Dum, Drive, Hold };

struct Section {
    std::vector<int> roots;  // one bass root a bar
    Groove groove;
    std::vector<Line> lead;
    Voice voice = Voice::Pluck;
    bool pad = true;
    Bass bass = Bass::Dum;
};

// The whole score: intro, A, B, A an octave down, the bridge, B, A, and a turnaround into the intro.
// A is the oud over the pad; B the ney over driving bass without the pad; the bridge the ney's slow
// line in half time over the pad and held bass; the intro sparse drums and the bass alone, and the
// turnaround the doums under the pad.
std::vector<Section> score() {
    const std::vector<int> home = {38, 38, 39, 38, 38, 38, 39, 38};
    const std::vector<int> away = {38, 36, 39, 38, 34, 36, 39, 38};
    const std::vector<int> bridge = {43, 43, 36, 36, 39, 39, 33, 33};
    return {
        {{38, 38, 39, 38}, Groove::Half, {}, Voice::Pluck, false},
        {home, Groove::Full, {{kPhraseA, 0, 0, 0.65}, {kAnswerA, 16, 0, 0.65}}},
        {away, Groove::Full, {{kPhraseB, 0, 0, 0}, {kAnswerB, 16, 0, 0}}, Voice::Ney, false, Bass::Drive},
        {home, Groove::Full, {{kPhraseA, 0, -12, 0.45}, {kAnswerA, 16, -12, 0.45}}},
        {bridge, Groove::Half, {{kBridge, 0, 0, 0}}, Voice::Ney, true, Bass::Hold},
        {away, Groove::Full, {{kPhraseB, 0, 12, 0}, {kAnswerB, 16, 0, 0}}, Voice::Ney, false, Bass::Drive},
        {home, Groove::Full, {{kPhraseA, 0, 0, 0.7}, {kAnswerA, 16, 0, 0.65}}},
        {{38, 36, 39, 38}, Groove::Bare, {}, Voice::Pluck, true, Bass::Hold},
    };
}

// Gives 4 + 6 * 8 + 4 = 56. Counting the score itself means that adding or removing a bar changes
// the loop length with it.
int scoreBars() {
    int bars = 0;
    for (const Section& s : score()) bars += static_cast<int>(s.roots.size());
    return bars;
}

// Echo applied round the loop: running two laps lets the echoes of the end reach the start.
Samples circularEcho(const Samples& dry, long delay, float feedback, float wet) {
    // `delay` must lie between 1 and n, or the index below goes negative or reads the sample being
    // written.
    const long n = static_cast<long>(dry.size());
    Samples echo(dry.size(), 0.0f);
    for (long lap = 0; lap < 2; ++lap) {
        for (long i = 0; i < n; ++i) {
            long j = (i - delay + n) % n;
            // Repeats feed on themselves: with 0.35 feedback and 0.5 wet they sound at 0.175,
            // 0.061 and 0.021 of the note. The walk must go forwards, because from i = delay on,
            // echo[j] has to hold this lap's value.
            echo[i] = feedback * (echo[j] + dry[j]);
        }
    }
    Samples out(dry.size());
    for (long i = 0; i < n; ++i) out[i] = dry[i] + wet * echo[i];
    return out;
}

}  // namespace

int musicLoopLength() {
    return kBeat * kBeatsPerBar * scoreBars();
}

int musicBarLength() {
    return kBeat * kBeatsPerBar;
}

std::vector<int> musicSectionBars() {
    std::vector<int> bars;
    for (const Section& s : score()) bars.push_back(static_cast<int>(s.roots.size()));
    return bars;
}

namespace {

// The drums, the bed and the lead are independent, so each is rendered on a thread of its own;
// each walks the score bar by bar.
struct BarVisit {
    // Refers into a score that eachBar holds only while it runs, so a visitor must not keep it.
    const Section& section;
    size_t index;  // within the section
    int bar;       // within the score
};

// Every call builds its own score, so several threads can walk at once. `bar` runs on across
// sections while `i` starts again in each.
template <typename Visit>
void eachBar(Visit visit) {
    int bar = 0;
    for (const Section& section : score())
        for (size_t i = 0; i < section.roots.size(); ++i, ++bar) visit(BarVisit{section, i, bar});
}

// The drums in three parts, placed apart: the doums in the centre, the teks left, the shakers right.
struct Drums {
    Samples doums, teks, shakers;
};

Drums renderDrums(size_t n) {
    Drums drums{Samples(n, 0.0f), Samples(n, 0.0f), Samples(n, 0.0f)};
    const Samples d = doum();
    eachBar([&](const BarVisit& v) {
        const double barBeat = v.bar * kBeatsPerBar;
        const Groove groove = v.section.groove;
        addWrapped(drums.doums, beatToSample(barBeat), d, 1.0f);
        if (groove == Groove::Full) addWrapped(drums.doums, beatToSample(barBeat + 2.0), d, 0.85f);
        if (groove == Groove::Bare) return;
        const std::vector<double> tekBeats =
            groove == Groove::Full ? std::vector<double>{0.5, 1.5, 3.0} : std::vector<double>{2.0};
        for (size_t k = 0; k < tekBeats.size(); ++k)
            addWrapped(drums.teks, beatToSample(barBeat + tekBeats[k]),
                       tek(200 + v.bar * 3 + static_cast<uint32_t>(k), 3300), 0.55f);
        // A roll of teks leads into the next section.
        if (v.index + 1 == v.section.roots.size())
            for (double b : {3.25, 3.5, 3.75})
                addWrapped(drums.teks, beatToSample(barBeat + b),
                           tek(300 + v.bar + static_cast<uint32_t>(b * 4), 2600), 0.45f);
        const int step = groove == Groove::Full ? 1 : 2;
        for (int s = 0; s < 16; s += step)
            addWrapped(drums.shakers, beatToSample(barBeat + s * 0.25), shaker(400 + v.bar * 16 + s),
                       s % 2 ? 0.12f : 0.2f);
    });
    return drums;
}

// The bass in the centre and the pad across both sides.
struct Bed {
    Samples bass;
    Stereo pad;
};

Bed renderBed(size_t n) {
    Bed bed{Samples(n, 0.0f), {Samples(n, 0.0f), Samples(n, 0.0f)}};
    // Every bar's pad on a root is the same sound: made once each, a pair of sides.
    std::map<int, Stereo> pads;
    const double padSeconds = (kBeatsPerBar + 1.0) * kBeat / kRate;
    eachBar([&](const BarVisit& v) {
        const int root = v.section.roots[v.index];
        const double barBeat = v.bar * kBeatsPerBar;
        if (v.section.pad) {
            auto cached = pads.find(root);
            if (cached == pads.end())
                cached = pads.emplace(root, Stereo{pad(root + 12, padSeconds, 0.0015, 0.004),
                                                   pad(root + 12, padSeconds, 0.004, 0.0015)})
                             .first;
            addWrapped(bed.pad.left, beatToSample(barBeat), cached->second.left, 1.0f);
            addWrapped(bed.pad.right, beatToSample(barBeat), cached->second.right, 1.0f);
        }
        // A string still ringing when its note is cut would click: each note fades out over its end.
        auto bassNote = [&](double beat, int midi, double seconds, double brightness, uint32_t seed,
                            float gain) {
            Samples note = pluck(frequency(midi), seconds, brightness, seed);
            fadeEdges(note, 0.0, 0.05);
            addWrapped(bed.bass, beatToSample(barBeat + beat), note, gain);
        };
        const auto bar = static_cast<uint32_t>(v.bar);
        if (v.section.bass == Bass::Dum) {
            const double beats[] = {0, 1.5, 2.0, 3.5};
            for (uint32_t k = 0; k < 4; ++k)
                bassNote(beats[k], root, 0.9, 0.35, 100 + bar * 4 + k, k == 0 ? 0.9f : 0.6f);
        } else if (v.section.bass == Bass::Hold) {
            bassNote(0, root, 2.2, 0.3, 100 + bar, 0.9f);
        } else {
            for (uint32_t k = 0; k < 8; ++k)
                bassNote(k * 0.5, root + (k >= 6 ? 7 : 0), 0.4, 0.5, 100 + bar * 8 + k, k % 2 ? 0.45f : 0.7f);
        }
    });
    return bed;
}

// The two lead voices on buses of their own, as they are placed apart.
struct Lead {
    Samples pluck, ney;
};

Lead renderLead(size_t n) {
    Lead lead{Samples(n, 0.0f), Samples(n, 0.0f)};
    uint32_t seed = 1000;
    eachBar([&](const BarVisit& v) {
        if (v.index != 0) return;
        for (const Line& line : v.section.lead) {
            for (size_t k = 0; k < line.notes.size(); ++k) {
                const Note& note = line.notes[k];
                const double f = frequency(note.midi + line.transpose);
                const long at = beatToSample(v.bar * kBeatsPerBar + line.beat + note.beat);
                const auto noteSeed = seed + static_cast<uint32_t>(k);
                if (v.section.voice == Voice::Ney) {
                    addWrapped(lead.ney, at, ney(f, note.length * kBeat / kRate + 0.1, noteSeed), 0.3f);
                } else {
                    Samples p = pluck(f, note.length * kBeat / kRate + 0.5, line.brightness, noteSeed);
                    fadeEdges(p, 0.0, 0.08);
                    addWrapped(lead.pluck, at, p, 0.55f);
                }
            }
            seed += 100;
        }
    });
    return lead;
}

// The echoes alone (no dry signal) of a bus, round the loop.
Samples echoes(const Samples& dry, long delay) {
    Samples wet = circularEcho(dry, delay, 0.35f, 1.0f);
    for (size_t i = 0; i < wet.size(); ++i) wet[i] -= dry[i];
    return wet;
}

}  // namespace

Stereo renderMusic() {
    const size_t n = static_cast<size_t>(musicLoopLength());
    Drums drums;
    Bed bed;
    Lead lead;
    {
        std::jthread drumsThread([&] { drums = renderDrums(n); }), bedThread([&] { bed = renderBed(n); });
        lead = renderLead(n);
    }
    // Each lead answers itself from the other side: the oud's echoes on the right, the ney's on the left.
    Samples pluckEcho, neyEcho;
    {
        std::jthread pluckThread([&] { pluckEcho = echoes(lead.pluck, kBeat * 3 / 4); });
        neyEcho = echoes(lead.ney, kBeat / 2);
    }
    Stereo out{Samples(n), Samples(n)};
    float peak = 0;
    for (size_t i = 0; i < n; ++i) {
        const float centre = drums.doums[i] * 0.8f + bed.bass[i] * 0.7f;
        const float left = centre + bed.pad.left[i] * 0.6f + drums.teks[i] * 0.75f + drums.shakers[i] * 0.4f +
                           lead.pluck[i] * 1.1f + pluckEcho[i] * 0.1f + lead.ney[i] * 0.2f +
                           neyEcho[i] * 0.25f;
        const float right = centre + bed.pad.right[i] * 0.6f + drums.teks[i] * 0.4f +
                            drums.shakers[i] * 0.75f + lead.pluck[i] * 0.2f + pluckEcho[i] * 0.25f +
                            lead.ney[i] * 0.9f + neyEcho[i] * 0.1f;
        out.left[i] = std::tanh(left);
        out.right[i] = std::tanh(right);
        peak = std::max({peak, std::fabs(out.left[i]), std::fabs(out.right[i])});
    }
    float k = peak > 0 ? 0.85f / peak : 1.0f;
    for (size_t i = 0; i < n; ++i) {
        out.left[i] *= k;
        out.right[i] *= k;
    }
    return out;
}

}  // namespace sound
