// Draws every image of the asset manifest at 1x and 2x into the asset folder.
//
//   generate_art --manifest assets/manifest.tsv --out build/assets [--only SUBSTRING]
//
// Images are independent, so they are drawn on all cores; output depends only on the code.

#include <SDL.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "asset_check/manifest.h"
#include "catalogue.h"

namespace {

// One output file: a piece drawn at one scale, with width and height being the unscaled manifest
// size. The piece pointer refers into main's catalogue, which must stay alive and unchanged until
// the pool has joined.
struct Job {
    const art::Piece* piece;
    int width, height, scale;
    std::string path;
};

bool endsWith(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

bool runJob(const Job& job) {
    art::Canvas canvas(job.width, job.height, job.scale);
    job.piece->draw(canvas);
    // A Cairo context keeps its first error, so one check after drawing catches a failure in an
    // earlier call on it.
    if (cairo_status(canvas.cr()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "ERROR: drawing %s failed: %s\n", job.path.c_str(),
                     cairo_status_to_string(cairo_status(canvas.cr())));
        return false;
    }
    return endsWith(job.path, ".jpg") ? canvas.saveJpg(job.path, 92) : canvas.savePng(job.path);
}

}  // namespace

int main(int argc, char** argv) {
    std::string manifestPath, outDir, only;
    // Arguments are read as key and value pairs. An unknown key is skipped with its value, and a
    // last key without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i];
        if (key == "--manifest")
            manifestPath = argv[i + 1];
        else if (key == "--out")
            outDir = argv[i + 1];
        else if (key == "--only")
            only = argv[i + 1];
    }
    if (manifestPath.empty() || outDir.empty()) {
        std::fprintf(stderr, "usage: generate_art --manifest FILE --out DIR [--only SUBSTRING]\n");
        return 2;
    }
    auto rows = assets::readManifest(manifestPath);
    if (!rows) return 1;

    art::Catalogue catalogue = art::fullCatalogue();
    std::map<std::string, const art::Piece*> byFile;
    // If two pieces share a file name, the later one replaces the earlier.
    for (const auto& piece : catalogue) byFile[piece.file] = &piece;

    bool ok = true;
    std::vector<Job> jobs;
    std::map<std::string, bool> listed;
    for (const auto& row : *rows) {
        if (!row.isImage()) continue;
        // Marked before the --only filter, so that a filtered run does not report the skipped
        // pieces as absent from the manifest.
        listed[row.file] = true;
        auto it = byFile.find(row.file);
        if (it == byFile.end()) {
            std::fprintf(stderr, "ERROR: no drawing for manifest image %s\n", row.file.c_str());
            ok = false;
            continue;
        }
        if (!only.empty() && row.file.find(only) == std::string::npos) continue;
        std::filesystem::path target = std::filesystem::path(outDir) / row.file;
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
        jobs.push_back({it->second, row.width, row.height, 1, target.string()});
        jobs.push_back({it->second, row.width, row.height, 2,
                        (std::filesystem::path(outDir) / assets::twinName(row.file)).string()});
    }
    for (const auto& piece : catalogue) {
        if (!listed.count(piece.file)) {
            std::fprintf(stderr, "ERROR: %s is drawn but not in the manifest\n", piece.file.c_str());
            ok = false;
        }
    }

    // Big images first so the pool finishes evenly.
    std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
        // Compares real pixel counts: 480 x 320 is 614400 at 2x and sorts ahead of 153600 at 1x.
        return a.width * a.height * a.scale * a.scale > b.width * b.height * b.scale * b.scale;
    });
    // Fontconfig is set up once here, before several threads can ask it for fonts.
    FcInit();
    std::atomic<size_t> next{0};
    std::atomic<bool> allWritten{true};
    // hardware_concurrency() may return 0 when the count is unknown, so at least one thread is
    // kept.
    unsigned threads = std::max(1u, std::min(std::thread::hardware_concurrency(), 16u));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            // The atomic increment hands each index to exactly one thread, so jobs need no lock.
            for (size_t i = next++; i < jobs.size(); i = next++) {
                if (!runJob(jobs[i])) allWritten = false;
            }
        });
    }
    for (auto& th : pool) th.join();
    // Cairo's caches can still hold fontconfig objects, so they are released before FcFini(), and
    // only after all threads have joined.
    cairo_debug_reset_static_data();
    FcFini();
    if (!allWritten) ok = false;
    std::printf("generate_art: %zu images written to %s\n", jobs.size(), outDir.c_str());
    return ok ? 0 : 1;
}
