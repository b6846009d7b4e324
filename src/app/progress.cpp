#include "app/progress.h"

#include <cmath>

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

// A whole number within [low, high], or the default.
int readWhole(App& app, const std::string& key, int fallback, int low, int high) {
    const DbValue v = readDbField(app, key, fallback);
    if (!isWhole(v) || v.asNumber() < low || v.asNumber() > high) return fallback;
    return static_cast<int>(v.asNumber());
}

double readNumber(App& app, const std::string& key, double fallback) {
    const DbValue v = readDbField(app, key, fallback);
    return v.isNumber() && std::isfinite(v.asNumber()) ? v.asNumber() : fallback;
}

const char* flagText(bool on) {
    return on ? "yes" : "no";
}

bool readFlag(App& app, const std::string& key, bool fallback) {
    const DbValue v = readDbField(app, key, flagText(fallback));
    if (v.isText() && v.asText() == "yes") return true;
    if (v.isText() && v.asText() == "no") return false;
    return fallback;
}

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

void openProgressStore(App& app) {
    ProgressStoreOptions options;
    options.eraseAtStart = app.flags.FLAG_ERASE_DB_CONTENTS_AT_START;
    app.store = std::make_shared<ProgressStore>(app.engine.platform().documentsDirectory(), options);
}

void saveDbField(App& app, const std::string& key, const DbValue& value) {
    if (app.store) app.store->saveDbField(key, value);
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

SaveBatch::SaveBatch(App& app) : store_(app.store) {
    if (store_) store_->beginBatch();
}

SaveBatch::~SaveBatch() {
    if (store_) store_->endBatch();
}

void loadSavedProgress(App& app) {
    GameRecord& game = app.game;
    const int packs = game.numlevelpacks;

    for (int pack = 1; pack <= packs; ++pack)
        game.numLevelsUnlocked[pack] = readWhole(app, getNumLevelsUnlockedDbKey(pack),
                                                 NUM_LEVELS_UNLOCKED_INITIALLY, 1, game.numlevels[pack]);

    game.curlevelpack = readWhole(app, DB_CUR_LEVEL_PACK_KEY, 1, 1, packs);
    game.curlevel = readWhole(app, DB_CUR_LEVEL_KEY, 1, 1, game.numlevels[game.curlevelpack]);

    game.musicOn = readFlag(app, DB_MUSIC_ON_KEY, true);
    game.sfxOn = readFlag(app, DB_SFX_ON_KEY, true);

    for (int pack = 1; pack <= packs; ++pack)
        for (int level = 1; level <= game.numlevels[pack]; ++level)
            app.scores[pack][level] = readNumber(app, getLevelScoreDbKey(pack, level), 0);

    game.globalScore = readNumber(app, DB_GLOBAL_SCORE_KEY, 0);

    // A pack that offers more levels than at the last start opens one more level for a player who
    // had opened every level it offered before. The level counts, the bonus and the unlock are saved
    // together: a count saved without its reward would never earn it again.
    {
        SaveBatch reward(app);
        for (int pack = 1; pack <= packs; ++pack) {
            const std::string key = getNumLevelsPreviouslyAvailableDbKey(pack);
            const double previous = readNumber(app, key, PREVIOUSLY_AVAILABLE_DEFAULT);
            const int current = game.numlevels[pack];
            saveDbField(app, key, current);
            if (previous < current && game.numLevelsUnlocked[pack] == previous) {
                game.globalScore += LEVEL_UNLOCK_BONUS_SCORE;
                saveDbField(app, DB_GLOBAL_SCORE_KEY, game.globalScore);
                util::updateOpenFeintScore(app, game.globalScore);
                game.numLevelsUnlocked[pack] += 1;
                saveDbField(app, getNumLevelsUnlockedDbKey(pack), game.numLevelsUnlocked[pack]);
                game.curlevelpack = pack;
                game.curlevel = game.numLevelsUnlocked[pack];
            }
        }
    }

    game.userFirstGame = readFlag(app, DB_USER_FIRST_GAME_KEY, true);
    game.userHasntWon = readFlag(app, DB_USER_HASNT_WON_KEY, true);
}

}  // namespace app
