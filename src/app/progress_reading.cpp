/*
 * Runs the store's opening and the progress reading as one std::async task, which waits for a
 * shared go-ahead before its first file change. The first answer counts: mayChangeFiles and take
 * give true, giveUp and the destructor false. answered_ guards the promise, which throws when set
 * twice.
 */
#include "app/progress_reading.h"

#include <utility>

#include "app/progress_store.h"

namespace app {

namespace {

ProgressReading::Read readStore(const ProgressReadingPlan& plan, std::shared_future<bool> goAhead) {
    // Blocks until the answer is there; a shared_future can be asked again, as the store and
    // readSavedProgress both do.
    const std::function<bool()> mayChange = [goAhead] { return goAhead.get(); };
    ProgressStoreOptions options;
    options.eraseAtStart = plan.eraseAtStart;
    options.holdConsoleLines = true;
    options.mayChangeFiles = mayChange;
    auto store = std::make_shared<ProgressStore>(plan.folder, options);
    ProgressReading::Read read;
    if (store->givenUp()) return read;
    if (plan.readProgress) {
        const int packs = static_cast<int>(plan.levelsPerPack.size());
        OneBased<int> numlevels(packs);
        for (int pack = 1; pack <= packs; ++pack)
            numlevels[pack] = plan.levelsPerPack[static_cast<std::size_t>(pack - 1)];
        read.progress = readSavedProgress(store.get(), packs, numlevels, mayChange);
        // Leaves read.store null, so the local store is closed here.
        if (!read.progress) return read;
    }
    read.store = std::move(store);
    return read;
}

}  // namespace

ProgressReading::ProgressReading(ProgressReadingPlan plan) : plan_(std::move(plan)) {
    // A connection goes from this thread to the game's only when SQLite allows it; otherwise the
    // reading is done by `take` itself, as the game's start did before.
    const std::launch policy =
        ProgressStore::connectionsMayChangeThreads() ? std::launch::async : std::launch::deferred;
    reading_ = std::async(policy, readStore, plan_, goAhead_.get_future().share());
}

ProgressReading::~ProgressReading() {
    // Must come before reading_ is destroyed, which waits for a running task that may itself be
    // waiting for this answer.
    if (!answered_) answer(false);
}

void ProgressReading::answer(bool goAhead) {
    answered_ = true;
    goAhead_.set_value(goAhead);
}

void ProgressReading::mayChangeFiles() {
    if (!answered_) answer(true);
}

void ProgressReading::giveUp() {
    if (!answered_) answer(false);
}

ProgressReading::Read ProgressReading::take() {
    // Without an answer first, get() could wait forever.
    mayChangeFiles();
    Read read = reading_.get();
    if (read.store) read.heldLines = read.store->takeHeldConsoleLines();
    return read;
}

}  // namespace app
