/*
 * Keeps one best score per level file name in the progress store, reading the old value before
 * each save so that only a total that beats it is written.
 */
#include "app/custom_scores.h"

#include "app/app.h"
#include "app/progress.h"
#include "app/progress_store.h"

namespace app {

std::string getCustomLevelScoreDbKey(const std::string& fileName) {
    return "custom_level_score_" + fileName;
}

double readCustomLevelBest(App& app, const std::string& fileName) {
    // Without a store, 0 is the best to beat.
    if (!app.store) return 0;
    return readDbField(app, getCustomLevelScoreDbKey(fileName), DbValue(0.0)).asNumber();
}

bool saveCustomLevelBest(App& app, const std::string& fileName, double total) {
    if (!beatsStoredNumber(total, readCustomLevelBest(app, fileName))) return false;
    saveDbField(app, getCustomLevelScoreDbKey(fileName), DbValue(total));
    return true;
}

}  // namespace app
