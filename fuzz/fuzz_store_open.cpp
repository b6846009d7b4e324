// The progress store opening a data.db of arbitrary bytes: it either opens the file, or sets a damaged
// one aside and starts a new store, or keeps the run in memory; either way it stays open, and saves
// (one alone, two in a batch) and reads neither crash nor hang. A file that is a database with its
// own idea of the table `game` may refuse the saves, with a console line.
// The folder lives under TMPDIR (tools/fuzz.sh points it at /dev/shm, where syncs cost nothing).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/progress_store.h"

namespace {

std::filesystem::path folder() {
    static const std::filesystem::path dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        auto d =
            std::filesystem::path(tmp ? tmp : "/tmp") / ("dunebolt-fuzz-store-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path dir = folder();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(entry, ec);
    {
        std::ofstream out(dir / "data.db", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    app::ProgressStoreOptions options;
    options.busyTimeoutMs = 0;
    app::ProgressStore store(dir.string(), options);
    if (!store.isOpen()) std::abort();  // always usable, on disk or in memory
    (void)store.readDbField("cur_level", 1);
    store.saveDbField("cur_level", 2);
    store.beginBatch();
    store.saveDbField("level_score_1", 1234.5);
    store.saveDbField("sfx_on", "no");
    store.endBatch();
    (void)store.readDbField("level_score_1", 0);
    return 0;
}
