// Synthesises every sound of the asset manifest into the asset folder: the effects as MP3
// (through LAME) and the music as a seamless WAV loop, each brought to its loudness and checked
// on what was written. Prints each sound's figures and can draw them all on a review sheet.
//
//   generate_sound --manifest assets/manifest.tsv --out build/assets [--sheet build/sound_sheet.png]

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <mpg123.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "asset_check/manifest.h"
#include "effects.h"
#include "encoders.h"
#include "mastering.h"
#include "music.h"
#include "music_measures.h"
#include "sound_features.h"
#include "sound_sheet.h"

namespace {

struct Effect {
    std::function<sound::Samples()> make;
    double loudness;  ///< loudest momentary window, LUFS
};

// Shots and explosions stand out at about -14 LUFS, a kill above a shot and the player's own
// loss loudest; the interface click stays well under the battle.
const std::map<std::string, Effect> kEffects = {
    {"buttonClick.mp3", {sound::buttonClick, -20.0}}, {"playerFire.mp3", {sound::playerFire, -14.0}},
    {"enemyFire.mp3", {sound::enemyFire, -15.0}},     {"nonFatalExplosion.mp3", {sound::nonFatalHit, -15.0}},
    {"enemyExp.mp3", {sound::enemyExplosion, -13.5}}, {"playerExp.mp3", {sound::playerExplosion, -13.0}}};

// About 9 LU under the shots and explosions, so that they stand out over it.
constexpr double kMusicLoudness = -23.0;

std::string loudnessFigures(const sound::Loudness& l) {
    char line[128];
    std::snprintf(line, sizeof line, "momentary max %.2f LUFS; integrated %.2f LUFS; true peak %.2f dBTP",
                  l.momentaryMax, l.integrated, l.truePeak);
    return line;
}

std::string effectFigures(const sound::Loudness& l, const sound::Samples& mono) {
    sound::Features f = sound::measureFeatures(mono);
    char line[128];
    std::snprintf(line, sizeof line, "; duration %.3f s; centroid %.0f Hz; attack %.2f ms", f.duration,
                  f.centroid, f.attack * 1000);
    return loudnessFigures(l) + line;
}

std::optional<sound::SheetRow> makeMusic(const std::string& path) {
    sound::Stereo music = sound::renderMusic();
    sound::Loudness measured;
    if (!sound::masterMusic(music, kMusicLoudness, measured) || !sound::writeWav(path, music))
        return std::nullopt;
    sound::Samples mid(music.left.size());
    for (size_t i = 0; i < mid.size(); ++i) mid[i] = 0.5f * (music.left[i] + music.right[i]);
    const sound::SectionContrast contrast =
        sound::sectionContrast(sound::barFeatures(music, sound::musicBarLength()), sound::musicSectionBars());
    char more[160];
    std::snprintf(more, sizeof more,
                  "; loop %.2f s, correlation %.2f; section changes >= %.1f dB; bar changes <= %.1f dB",
                  static_cast<double>(mid.size()) / sound::kRate, sound::stereoCorrelation(music),
                  contrast.smallestChange, contrast.largestInside);
    return sound::SheetRow{"", loudnessFigures(measured) + more, std::move(mid)};
}

std::optional<sound::SheetRow> makeEffect(const std::string& path, const Effect& effect) {
    auto mastered = sound::masterEffect(path, effect.make(), effect.loudness);
    if (!mastered) return std::nullopt;
    return sound::SheetRow{"", effectFigures(mastered->loudness, mastered->decoded),
                           std::move(mastered->decoded)};
}

}  // namespace

int main(int argc, char** argv) {
    std::string manifestPath, outDir, sheetPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i];
        if (key == "--manifest")
            manifestPath = argv[i + 1];
        else if (key == "--out")
            outDir = argv[i + 1];
        else if (key == "--sheet")
            sheetPath = argv[i + 1];
    }
    if (manifestPath.empty() || outDir.empty()) {
        std::fprintf(stderr, "usage: generate_sound --manifest FILE --out DIR [--sheet FILE.png]\n");
        return 2;
    }
    auto rows = assets::readManifest(manifestPath);
    if (!rows) return 1;
    std::filesystem::create_directories(outDir);
    mpg123_init();  // once, before any thread decodes

    std::vector<std::string> files;
    std::vector<std::function<std::optional<sound::SheetRow>()>> work;
    bool ok = true;
    for (const auto& row : *rows) {
        if (row.isImage()) continue;
        std::string path = (std::filesystem::path(outDir) / row.file).string();
        if (row.file == "music.wav") {
            work.push_back([path] { return makeMusic(path); });
        } else if (auto it = kEffects.find(row.file); it != kEffects.end()) {
            const Effect& effect = it->second;
            work.push_back([path, &effect] { return makeEffect(path, effect); });
        } else {
            std::fprintf(stderr, "ERROR: no synthesis for manifest sound %s\n", row.file.c_str());
            ok = false;
            continue;
        }
        files.push_back(row.file);
    }
    std::vector<std::optional<sound::SheetRow>> results(work.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < work.size(); ++i) threads.emplace_back([&, i] { results[i] = work[i](); });
    for (auto& t : threads) t.join();

    std::vector<sound::SheetRow> sheet;
    for (size_t i = 0; i < results.size(); ++i) {
        if (!results[i]) {
            ok = false;
            continue;
        }
        results[i]->title = files[i];
        std::printf("generate_sound: %s: %s\n", files[i].c_str(), results[i]->notes.c_str());
        sheet.push_back(std::move(*results[i]));
    }
    if (ok && !sheetPath.empty()) ok = sound::writeSoundSheet(sheetPath, sheet);
    // The sheet's text leaves font caches behind; released so that leak checks see only ours.
    cairo_debug_reset_static_data();
    FcFini();
    mpg123_exit();
    std::printf("generate_sound: %zu sounds written to %s\n", sheet.size(), outDir.c_str());
    return ok ? 0 : 1;
}
