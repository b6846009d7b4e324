#include "play/player_tallies.h"

#include <cmath>

#include "app/app.h"
#include "combat/level_combat.h"
#include "combat/tank.h"
#include "screens/popup_menu.h"

namespace play {

namespace {

/// Where each tally's column is centred: in the gutters left and right of the in-game frame.
constexpr float TALLY_X[] = {43, 437};
constexpr float TALLY_TOP = 190;
constexpr float TALLY_LINE = 13;

void addTally(app::App& app, engine::Group& popup, int player, const combat::PlayerTank& tank) {
    auto group = app.engine.newGroup(&popup);
    group->name = playerTallyName(player);
    const float x = TALLY_X[player - 1];
    const std::string lines[] = {"Player " + std::to_string(player), "Kills " + std::to_string(tank.kills),
                                 "Accuracy " + std::to_string(tankAccuracyPercent(tank)) + "%"};
    float y = TALLY_TOP;
    for (const std::string& text : lines) {
        // Drawn at twice its size and shown at half scale, so it stays sharp.
        auto line = app.engine.newText(group.get(), text, "Helvetica-Bold", 20);
        line->xScale = line->yScale = 0.5f;
        line->color = {255, 255, 255, 235};
        line->x = x;
        line->y = y;
        y += TALLY_LINE;
    }
}

}  // namespace

std::string playerTallyName(int player) {
    return "playerTally" + std::to_string(player);
}

int tankAccuracyPercent(const combat::PlayerTank& tank) {
    if (tank.shellsFired == 0) return 100;
    return static_cast<int>(std::lround(100.0 * tank.enemyHits / tank.shellsFired));
}

void showPlayerTallies(app::App& app, const combat::LevelCombat& combat) {
    auto popup = screens::shownPopup(app);
    if (!popup) return;
    if (combat.player) addTally(app, *popup, 1, *combat.player);
    if (combat.partner) addTally(app, *popup, 2, *combat.partner);
}

}  // namespace play
