#include "app/progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/app.h"
#include "app/outside_services.h"
#include "app/progress_store.h"

namespace app {

namespace {

// The level count a pack had at the last start, when nothing is stored: more than any pack holds, so a
// first start, or a pack new since the last one, never earns the reward.
constexpr double PREVIOUSLY_AVAILABLE_DEFAULT = 10000;

bool isWhole(const DbValue& v) {
    return v.isNumber() && std::isfinite(v.asNumber()) && std::floor(v.asNumber()) == v.asNumber();
}

DbValue readFrom(ProgressStore* store, const std::string& key, const DbValue& fallback) {
    return store ? store->readDbField(key, fallback) : fallback;
}

void saveTo(ProgressStore* store, const std::string& key, const DbValue& value) {
    if (store) store->saveDbField(key, value);
}

DbRaised raiseIn(ProgressStore* store, const DbRaise& raise) {
    return store ? store->raiseDbField(raise) : raiseHeld(raise);
}

// A whole number within [low, high], or the default.
int readWhole(ProgressStore* store, const std::string& key, int fallback, int low, int high) {
    const DbValue v = readFrom(store, key, fallback);
    if (!isWhole(v) || v.asNumber() < low || v.asNumber() > high) return fallback;
    return static_cast<int>(v.asNumber());
}

double readNumber(ProgressStore* store, const std::string& key, double fallback) {
    const DbValue v = readFrom(store, key, fallback);
    return v.isNumber() && std::isfinite(v.asNumber()) ? v.asNumber() : fallback;
}

const char* flagText(bool on) {
    return on ? "yes" : "no";
}

bool readFlag(ProgressStore* store, const std::string& key, bool fallback) {
    const DbValue v = readFrom(store, key, flagText(fallback));
    if (v.isText() && v.asText() == "yes") return true;
    if (v.isText() && v.asText() == "no") return false;
    return fallback;
}

// The reads of one run of the store's (see ProgressStore::beginReads).
class StoreReads {
  public:
    explicit StoreReads(ProgressStore* store) : store_(store) {
        if (store_) store_->beginReads();
    }
    ~StoreReads() {
        if (store_) store_->endReads();
    }
    StoreReads(const StoreReads&) = delete;
    StoreReads& operator=(const StoreReads&) = delete;

  private:
    ProgressStore* store_;
};

// The saves of one batch of the store (see SaveBatch).
class StoreBatch {
  public:
    explicit StoreBatch(ProgressStore* store) : store_(store) {
        if (store_) store_->beginBatch();
    }
    ~StoreBatch() {
        if (store_) store_->endBatch();
    }
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

  private:
    ProgressStore* store_;
};

std::string perPackKey(const std::string& base, int pack) {
    return pack == 1 ? base : base + "_" + std::to_string(pack);
}

}  // namespace

std::string getLevelScoreDbKey(int pack, int level) {
    const std::string base = DB_LEVEL_SCORE_BASE_KEY;
    return pack == 1 ? base + std::to_string(level)
                     : base + std::to_string(pack) + "_" + std::to_string(level);
}

std::string getNumLevelsUnlockedDbKey(int pack) {
    return perPackKey(DB_MAX_LEVEL_UNLOCKED_KEY, pack);
}

std::string getNumLevelsPreviouslyAvailableDbKey(int pack) {
    return perPackKey(DB_NUM_LEVELS_PREVIOUSLY_AVAILABLE, pack);
}

void saveDbField(App& app, const std::string& key, const DbValue& value) {
    if (app.store && !app.playingDemo) app.store->saveDbField(key, value);
}

DbRaised raiseDbField(App& app, const DbRaise& raise) {
    return app.store && !app.playingDemo ? app.store->raiseDbField(raise) : raiseHeld(raise);
}

// DbRaise's fields in order: key, value, held value, total key, held total, per rise, bonus, saves.
DbRaise bestScoreRaise(int pack, int level, double total, double heldBest, double heldGlobalScore) {
    return {
        getLevelScoreDbKey(pack, level), total, heldBest, DB_GLOBAL_SCORE_KEY, heldGlobalScore, 1, 0, true};
}

DbRaise unlockBonusRaise(int pack, int count, int heldCount, double heldGlobalScore) {
    return {getNumLevelsUnlockedDbKey(pack),
            static_cast<double>(count),
            static_cast<double>(heldCount),
            DB_GLOBAL_SCORE_KEY,
            heldGlobalScore,
            0,
            LEVEL_UNLOCK_BONUS_SCORE,
            false};
}

DbRaise unlockedCountRaise(int pack, int count, int heldCount) {
    return {getNumLevelsUnlockedDbKey(pack),
            static_cast<double>(count),
            static_cast<double>(heldCount),
            "",
            0,
            0,
            0,
            true};
}

void saveDbFlag(App& app, const std::string& key, bool on) {
    saveDbField(app, key, flagText(on));
}

DbValue readDbField(App& app, const std::string& key, const DbValue& fallback) {
    return app.store ? app.store->readDbField(key, fallback) : fallback;
}

void closeProgressStore(App& app) {
    if (app.store) app.store->close();
}

SaveBatch::SaveBatch(App& app, bool commitBehind)
    : store_(app.playingDemo ? nullptr : app.store), commitBehind_(commitBehind) {
    if (store_) store_->beginBatch();
}

SaveBatch::~SaveBatch() {
    if (store_) store_->endBatch(commitBehind_);
}

std::optional<SavedProgress> readSavedProgress(ProgressStore* store, int packs,
                                               const OneBased<int>& numlevels,
                                               const std::function<bool()>& maySave) {
    SavedProgress saved;
    std::optional<StoreReads> reads(store);
    saved.numLevelsUnlocked.assign(packs, NUM_LEVELS_UNLOCKED_INITIALLY);
    for (int pack = 1; pack <= packs; ++pack)
        saved.numLevelsUnlocked[pack] = readWhole(store, getNumLevelsUnlockedDbKey(pack),
                                                  NUM_LEVELS_UNLOCKED_INITIALLY, 1, numlevels[pack]);

    saved.curlevelpack = readWhole(store, DB_CUR_LEVEL_PACK_KEY, 1, 1, packs);
    // A level beyond the pack's open ones is not played as open: the highest open level is current.
    saved.curlevel = std::min(readWhole(store, DB_CUR_LEVEL_KEY, 1, 1, numlevels[saved.curlevelpack]),
                              saved.numLevelsUnlocked[saved.curlevelpack]);

    saved.musicOn = readFlag(store, DB_MUSIC_ON_KEY, true);
    saved.sfxOn = readFlag(store, DB_SFX_ON_KEY, true);

    saved.scores.assign(packs, {});
    for (int pack = 1; pack <= packs; ++pack) {
        saved.scores[pack].assign(numlevels[pack], 0.0);
        for (int level = 1; level <= numlevels[pack]; ++level)
            saved.scores[pack][level] = readNumber(store, getLevelScoreDbKey(pack, level), 0);
    }

    saved.globalScore = readNumber(store, DB_GLOBAL_SCORE_KEY, 0);

    // A pack that offers more levels than at the last start opens one more level for a player who
    // had opened every level it offered before. The level counts, the bonus and the unlock are saved
    // together: a count saved without its reward would never earn it again. The unlock is raised
    // against the store, so a level another game opened meanwhile earns no second bonus.
    reads.reset();
    if (maySave && !maySave()) return std::nullopt;
    {
        StoreBatch reward(store);
        for (int pack = 1; pack <= packs; ++pack) {
            const std::string key = getNumLevelsPreviouslyAvailableDbKey(pack);
            const double previous = readNumber(store, key, PREVIOUSLY_AVAILABLE_DEFAULT);
            const int current = numlevels[pack];
            saveTo(store, key, current);
            if (previous < current && saved.numLevelsUnlocked[pack] == previous) {
                // The bonus first, then the unlock, as a level completion saves them.
                const int open = saved.numLevelsUnlocked[pack];
                const DbRaised bonus =
                    raiseIn(store, unlockBonusRaise(pack, open + 1, open, saved.globalScore));
                const DbRaised raised = raiseIn(store, unlockedCountRaise(pack, open + 1, open));
                saved.globalScore = bonus.total;
                saved.numLevelsUnlocked[pack] = std::min(static_cast<int>(raised.value), current);
                if (!raised.rose) continue;
                saved.leaderboardScores.push_back(
                    {saved.globalScore, store ? store->heldConsoleLines().size() : 0});
                saved.curlevelpack = pack;
                saved.curlevel = saved.numLevelsUnlocked[pack];
            }
        }
    }

    saved.userFirstGame = readFlag(store, DB_USER_FIRST_GAME_KEY, true);
    saved.userHasntWon = readFlag(store, DB_USER_HASNT_WON_KEY, true);
    return saved;
}

void applySavedProgress(App& app, const SavedProgress& saved, const std::string& heldLines) {
    GameRecord& game = app.game;
    game.numLevelsUnlocked = saved.numLevelsUnlocked;
    game.curlevelpack = saved.curlevelpack;
    game.curlevel = saved.curlevel;
    game.musicOn = saved.musicOn;
    game.sfxOn = saved.sfxOn;
    app.scores = saved.scores;
    game.globalScore = saved.globalScore;
    game.userFirstGame = saved.userFirstGame;
    game.userHasntWon = saved.userHasntWon;

    // The store's lines and the leaderboard's in the order the reading met them.
    std::size_t printed = 0;
    for (const SavedProgress::LeaderboardScore& submission : saved.leaderboardScores) {
        std::fputs(heldLines.substr(printed, submission.heldLinesBefore - printed).c_str(), stderr);
        printed = submission.heldLinesBefore;
        util::updateOpenFeintScore(app, submission.score);
    }
    std::fputs(heldLines.substr(printed).c_str(), stderr);
}

}  // namespace app
