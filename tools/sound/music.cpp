/*
 * Renders a looped piece of music from a score held as tables. Each section gives a bass root for
 * each bar, a groove and its lead lines; drums, bed and lead walk the score separately, each into
 * a mono buffer of the loop's length, and whatever rings past the end wraps to the start. The lead
 * then gets a different echo for each side, and the mix is softly clipped and scaled to a fixed
 * peak. Noise seeds follow from the place in the score, so the rendering threads share no changing
 * state.
 */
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

// Root, fifth and octave with no third, so the chord is neither major nor minor. Each partial is a
// pair tuned 0.15 % above and below pitch, which swells and fades at 0.003 times its frequency:
// 0.66 Hz for 220 Hz.
Samples pad(int rootMidi, double seconds) {
    Samples s(static_cast<size_t>(seconds * kRate));
    const double voices[] = {frequency(rootMidi), frequency(rootMidi + 7), frequency(rootMidi + 12)};
    double amps[7];
    // Upper partials fall away quickly: 1, 0.275, 0.101 and so on. Slot 0 is left unset and never
    // read.
    for (int h = 1; h <= 6; ++h) amps[h] = std::pow(0.55, h - 1) / h;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The rise and the fall multiply, so a pad shorter than 1.7 s would never reach full
        // level.
        double env = std::min(1.0, t / 0.8) * std::min(1.0, (seconds - t) / 0.9);
        double v = 0;
        for (double f : voices) {
            for (int h = 1; h <= 6; ++h) {
                v += amps[h] *
                     (std::sin(2 * M_PI * f * h * 1.0015 * t) + std::sin(2 * M_PI * f * h * 0.9985 * t));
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

// `notes` only views a table, which must outlive the line. The phrase tables last for the whole
// program, so copies of the score stay valid.
struct Line {
    std::span<const Note> notes;
    double beat;  // within the section
    // Semitones added to every note; 12 is an octave.
    int transpose;
    double brightness;
};

struct Section {
    // The number of roots is also the section's length in bars.
    std::vector<int> roots;  // one bass root a bar
    Groove groove;
    std::vector<Line> lead;
};

// The whole score: intro, A, B, A an octave down, the bridge, B, A, and a turnaround into the intro.
std::vector<Section> score() {
    // Eight bars are 32 beats, which hold two 16-beat phrases or the bridge once. Nothing cuts off
    // a longer line: it would run on into the next section.
    const std::vector<int> home = {38, 38, 39, 38, 38, 38, 39, 38};
    const std::vector<int> away = {38, 36, 39, 38, 34, 36, 39, 38};
    const std::vector<int> bridge = {43, 43, 36, 36, 39, 39, 33, 33};
    return {
        {{38, 38, 39, 38}, Groove::Full, {}},
        {home, Groove::Full, {{kPhraseA, 0, 0, 0.65}, {kAnswerA, 16, 0, 0.65}}},
        {away, Groove::Full, {{kPhraseB, 0, 0, 0.65}, {kAnswerB, 16, 0, 0.7}}},
        {home, Groove::Full, {{kPhraseA, 0, -12, 0.45}, {kAnswerA, 16, -12, 0.45}}},
        {bridge, Groove::Half, {{kBridge, 0, 0, 0.5}}},
        {away, Groove::Full, {{kPhraseB, 0, 12, 0.55}, {kAnswerB, 16, 0, 0.7}}},
        {home, Groove::Full, {{kPhraseA, 0, 0, 0.7}, {kAnswerA, 16, 0, 0.65}}},
        {{38, 36, 39, 38}, Groove::Bare, {}},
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

namespace {

// The three buses are independent, so each is rendered on a thread of its own; each walks the
// score bar by bar.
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

Samples renderDrums(size_t n) {
    Samples drums(n, 0.0f);
    const Samples d = doum();
    eachBar([&](const BarVisit& v) {
        const double barBeat = v.bar * kBeatsPerBar;
        const Groove groove = v.section.groove;
        addWrapped(drums, beatToSample(barBeat), d, 1.0f);
        if (groove == Groove::Full) addWrapped(drums, beatToSample(barBeat + 2.0), d, 0.85f);
        // Leaves out the closing roll as well, so a bare section ends without one.
        if (groove == Groove::Bare) return;
        const std::vector<double> tekBeats =
            groove == Groove::Full ? std::vector<double>{0.5, 1.5, 3.0} : std::vector<double>{2.0};
        // Three seeds are set aside for each bar, so k must stay under 3 for every stroke to keep
        // its own noise.
        for (size_t k = 0; k < tekBeats.size(); ++k)
            addWrapped(drums, beatToSample(barBeat + tekBeats[k]),
                       tek(200 + v.bar * 3 + static_cast<uint32_t>(k), 3300), 0.55f);
        // A roll of teks leads into the next section.
        if (v.index + 1 == v.section.roots.size())
            for (double b : {3.25, 3.5, 3.75})
                addWrapped(drums, beatToSample(barBeat + b),
                           tek(300 + v.bar + static_cast<uint32_t>(b * 4), 2600), 0.45f);
        // The full groove alternates 0.2 and 0.12; in half time only even sixteenths are visited,
        // so all get 0.2.
        const int step = groove == Groove::Full ? 1 : 2;
        for (int s = 0; s < 16; s += step)
            addWrapped(drums, beatToSample(barBeat + s * 0.25), shaker(400 + v.bar * 16 + s),
                       s % 2 ? 0.12f : 0.2f);
    });
    return drums;
}

Samples renderBed(size_t n) {
    Samples bed(n, 0.0f);
    // Every bar's pad on a root is the same sound: made once each.
    std::map<int, Samples> pads;
    eachBar([&](const BarVisit& v) {
        const int root = v.section.roots[v.index];
        const double barBeat = v.bar * kBeatsPerBar;
        auto cached = pads.find(root);
        if (cached == pads.end())
            cached = pads.emplace(root, pad(root + 12, (kBeatsPerBar + 1.0) * kBeat / kRate)).first;
        // The pad lasts five beats (2.86 s), so its tail fades out under the next bar's pad as
        // that one rises.
        addWrapped(bed, beatToSample(barBeat), cached->second, 1.0f);
        // Bass: "dum . . da dum" on the root.
        const double bassBeats[] = {0, 1.5, 2.0, 3.5};
        for (int k = 0; k < 4; ++k) {
            // 0.9 s is about 1.6 beats, so the stroke at 3.5 rings over the bar line.
            Samples b = pluck(frequency(root), 0.9, 0.35, 100 + v.bar * 4 + k);
            addWrapped(bed, beatToSample(barBeat + bassBeats[k]), b, k == 0 ? 0.9f : 0.6f);
        }
    });
    return bed;
}

Samples renderLead(size_t n) {
    Samples lead(n, 0.0f);
    uint32_t seed = 1000;
    eachBar([&](const BarVisit& v) {
        // A section's lines are laid down in full from its first bar; without this they would be
        // added again at every bar.
        if (v.index != 0) return;
        for (const Line& line : v.section.lead) {
            for (size_t k = 0; k < line.notes.size(); ++k) {
                const Note& note = line.notes[k];
                // Half a second beyond the written length lets notes overlap: a one-beat note
                // lasts 1.07 s.
                double seconds = note.length * kBeat / kRate + 0.5;
                Samples p = pluck(frequency(note.midi + line.transpose), seconds, line.brightness,
                                  seed + static_cast<uint32_t>(k));
                fadeEdges(p, 0.0, 0.08);
                // The first answer, in the section that starts at bar 4, begins at beat 4 * 4 + 16
                // = 32.
                addWrapped(lead, beatToSample(v.bar * kBeatsPerBar + line.beat + note.beat), p, 0.55f);
            }
            // Seeds rise by one a note, so a line of up to 100 notes shares none with the next.
            seed += 100;
        }
    });
    return lead;
}

}  // namespace

Stereo renderMusic() {
    const size_t n = static_cast<size_t>(musicLoopLength());
    Samples drums, bed, lead;
    {
        // The end of this block joins both threads, which must happen before the buses are read.
        std::jthread drumsThread([&] { drums = renderDrums(n); }), bedThread([&] { bed = renderBed(n); });
        lead = renderLead(n);
    }
    Samples leadLeft, leadRight;
    {
        // Three quarters of a beat on the left (0.43 s) against half a beat on the right (0.29 s)
        // spreads the lead, while drums and bed stay in the middle.
        std::jthread left([&] { leadLeft = circularEcho(lead, kBeat * 3 / 4, 0.35f, 0.5f); });
        leadRight = circularEcho(lead, kBeat / 2, 0.35f, 0.5f);
    }
    Stereo out{Samples(n), Samples(n)};
    float peak = 0;
    for (size_t i = 0; i < n; ++i) {
        float common = drums[i] * 0.8f + bed[i] * 0.7f;
        // tanh rounds off peaks and treats each sample by itself, so the join from last to first
        // stays unbroken.
        out.left[i] = std::tanh(common + leadLeft[i] * 0.75f);
        out.right[i] = std::tanh(common + leadRight[i] * 0.85f);
        peak = std::max({peak, std::fabs(out.left[i]), std::fabs(out.right[i])});
    }
    // One factor for both sides keeps their balance; a silent mix gets 1 instead of a division by
    // zero.
    float k = peak > 0 ? 0.85f / peak : 1.0f;
    for (size_t i = 0; i < n; ++i) {
        out.left[i] *= k;
        out.right[i] *= k;
    }
    return out;
}

}  // namespace sound
