// Synthesises every sound of the asset manifest into the asset folder: the effects as MP3
// (through LAME) and the music as a seamless WAV loop.
//
//   generate_sound --manifest assets/manifest.tsv --out build/assets

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "asset_check/manifest.h"
#include "effects.h"
#include "encoders.h"
#include "music.h"

int main(int argc, char** argv) {
    std::string manifestPath, outDir;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i];
        if (key == "--manifest")
            manifestPath = argv[i + 1];
        else if (key == "--out")
            outDir = argv[i + 1];
    }
    if (manifestPath.empty() || outDir.empty()) {
        std::fprintf(stderr, "usage: generate_sound --manifest FILE --out DIR\n");
        return 2;
    }
    auto rows = assets::readManifest(manifestPath);
    if (!rows) return 1;
    std::filesystem::create_directories(outDir);

    const std::map<std::string, std::function<sound::Samples()>> effects = {
        {"buttonClick.mp3", sound::buttonClick}, {"playerFire.mp3", sound::playerFire},
        {"enemyFire.mp3", sound::enemyFire},     {"nonFatalExplosion.mp3", sound::nonFatalHit},
        {"enemyExp.mp3", sound::enemyExplosion}, {"playerExp.mp3", sound::playerExplosion}};

    std::vector<std::function<bool()>> work;
    bool ok = true;
    for (const auto& row : *rows) {
        if (row.isImage()) continue;
        std::string path = (std::filesystem::path(outDir) / row.file).string();
        if (row.file == "music.wav") {
            work.push_back([path] { return sound::writeWav(path, sound::renderMusic()); });
        } else if (auto it = effects.find(row.file); it != effects.end()) {
            auto make = it->second;
            work.push_back([path, make] { return sound::writeMp3(path, make()); });
        } else {
            std::fprintf(stderr, "ERROR: no synthesis for manifest sound %s\n", row.file.c_str());
            ok = false;
        }
    }
    std::vector<char> results(work.size(), 0);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < work.size(); ++i) threads.emplace_back([&, i] { results[i] = work[i]() ? 1 : 0; });
    for (auto& t : threads) t.join();
    for (char r : results) ok = ok && r;
    std::printf("generate_sound: %zu sounds written to %s\n", work.size(), outDir.c_str());
    return ok ? 0 : 1;
}
