#include "play/level_flow.h"

#include <algorithm>
#include <string>
#include <variant>

#include "app/app.h"
#include "app/config.h"
#include "app/outside_services.h"
#include "app/progress.h"
#include "app/sound.h"
#include "app/time_keeper.h"
#include "combat/tank.h"
#include "play/completion_reveal.h"
#include "play/level_cleanup.h"
#include "play/level_phase.h"
#include "play/level_session.h"
#include "play/player_tallies.h"
#include "scoring/score.h"
#include "scoring/two_player_score.h"
#include "screens/options_screen.h"
#include "screens/popup_menu.h"
#include "screens/preloader.h"
#include "screens/scenes.h"

namespace play {

namespace {

using screens::ButtonId;

std::string levelText(const app::App& app) {
    return "Level " + std::to_string(app.game.curlevel) + " in level pack " +
           std::to_string(app.game.curlevelpack);
}

/// The rows of the level's popups, numbered from 1 in the order of their labels.
enum class PauseRow { Resume = 1, Retry, BackToMenu };
enum class FailedRow { BackToMenu = 1, Retry };
enum class CompletedRow { BackToMenu = 1, NextLevel };
enum class MissionCompletedRow { BackToMenu = 1 };

// Numbered rows count from 1, so 0 stands for an id that holds text and matches no case in the
// handlers.
int rowOf(const ButtonId& row) {
    if (const int* n = std::get_if<int>(&row)) return *n;
    return 0;
}

/// Whether `row` is the popup's row `named`.
template <typename Row>
bool isRow(const ButtonId& row, Row named) {
    return rowOf(row) == static_cast<int>(named);
}

// The retry button is identified by text, not by a number, so the handlers test it apart from
// rowOf, which gives 0 for it.
bool isRetry(const ButtonId& row) {
    const std::string* s = std::get_if<std::string>(&row);
    return s && *s == screens::POPUP_RETRY_ID;
}

/// The popups' way out: back to the menu, or to the editor a test-play came from.
std::string backRowLabel(const app::App& app) {
    return app.game.testPlay ? "Back to Editor" : "Back to Menu";
}

/// Paused by the pause popup (or Options opened from it): paused, not ended.
bool isLevelPaused(const LevelSession& session) {
    return session.app.game.paused && !session.app.game.ended;
}

/// What every popup row does after its own action, on whatever level is now running.
void resumeAfterPopup(LevelSession& session) {
    endPopupRow(session.app, session.phase);
}

/// A popup handler that reaches the session only while it is still the running level.
std::function<void(const ButtonId&)> handlerFor(LevelSession& session,
                                                void (*handler)(LevelSession&, const ButtonId&)) {
    // The session must be owned by a shared_ptr; otherwise this weak pointer is empty and the
    // popup's buttons do nothing.
    std::weak_ptr<LevelSession> weak = session.weak_from_this();
    return [weak, handler](const ButtonId& row) {
        // The locked pointer keeps the session alive until the handler returns, even if a scene
        // change inside it drops the owner's reference. The handlers rely on this when they touch
        // session.app after leaving.
        if (auto s = weak.lock(); s && !s->cleanedUp) handler(*s, row);
    };
}

screens::PopupOptions inGamePopup(const std::string& title, std::vector<std::string> rows) {
    screens::PopupOptions options;
    options.popupType = screens::POPUP_TYPE_IN_GAME;
    options.title = title;
    options.message = "";
    options.buttonLabels = std::move(rows);
    return options;
}

/// A test-played level's completion: the level ends as any level does, but nothing is scored,
/// stored or unlocked, and the popup leads back to the editor or plays the level again.
void completeTestPlay(LevelSession& session) {
    auto options = inGamePopup("Level Completed!", {backRowLabel(session.app)});
    options.buttonHandler = handlerFor(session, missionCompletedMenuHandler);
    options.showRetryButton = true;
    screens::newPopupMenu(session.app, options);
}

/// The "Game Paused" popup over a level already paused, with the options icon where the completion
/// popups have their retry button (beside the frame's top-right corner, moving nothing it places).
void showPausePopup(LevelSession& session) {
    app::App& app = session.app;
    auto options = inGamePopup("Game Paused", {"Resume", "Retry", backRowLabel(app)});
    options.buttonHandler = handlerFor(session, inGameMenuHandler);
    screens::newPopupMenu(app, options);
    auto popup = screens::shownPopup(app);
    if (!popup) return;
    std::weak_ptr<LevelSession> weak = session.weak_from_this();
    screens::ButtonOptions icon;
    icon.defaultImage = screens::OPTIONS_ICON;
    icon.over = "OptionsButtonOver.png";
    icon.width = icon.height = screens::OPTIONS_ICON_SIZE;
    icon.x = PAUSE_OPTIONS_ICON.x;
    icon.y = PAUSE_OPTIONS_ICON.y;
    icon.onEvent = [&app, weak](const screens::ButtonEvent& e) {
        if (e.phase == screens::ButtonPhase::Press) {
            app::playSfx(app, app.audio.buttonClickSfx);
        } else {
            // Closing Options comes back to the pause, which goes on meanwhile.
            screens::showOptions(app, [weak] {
                if (auto s = weak.lock(); s && !s->cleanedUp && isLevelPaused(*s)) showPausePopup(*s);
            });
        }
        return true;
    };
    auto button = screens::newButton(app.engine, icon);
    button->name = PAUSE_OPTIONS_NAME;
    // In a group of its own, so the popup's own column of buttons stays as it is.
    auto holder = std::make_shared<engine::Group>();
    holder->insert(button);
    popup->insert(holder);
    addPartnerLeavesIcon(session, *popup);
}

void openPause(LevelSession& session) {
    app::App& app = session.app;
    if (!mayPause(session.phase)) return;
    app::playSfx(app, app.audio.buttonClickSfx);
    pauseLevel(app, session.world, session.phase);
    showPausePopup(session);
}

void unlockNextLevel(app::App& app) {
    const int pack = app.game.curlevelpack;
    const int next = app.game.curlevel + 1;
    if (next > app.game.numlevels[pack] || next <= app.game.numLevelsUnlocked[pack]) return;
    // Raised, never lowered: another game on the same folder may have opened more meanwhile.
    const app::DbRaised unlocked =
        app::raiseDbField(app, app::unlockedCountRaise(pack, next, app.game.numLevelsUnlocked[pack]));
    app.game.numLevelsUnlocked[pack] = std::min(static_cast<int>(unlocked.value), app.game.numlevels[pack]);
    app::util::logAnalyticsEvent(
        app, "Unlocked level " + std::to_string(next) + " in level pack " + std::to_string(pack));
}

}  // namespace

// The touch is reported as handled whatever its phase, even after cleanup, so only the opening of
// the popup depends on the state.
bool pauseGame(LevelSession& session, const engine::TouchEvent& event) {
    if (!session.cleanedUp && event.phase == engine::TouchPhase::Began) openPause(session);
    return true;
}

void pauseGameFromMenuKey(LevelSession& session) {
    if (!session.cleanedUp) openPause(session);
}

bool isPausePopupOpen(const LevelSession& session) {
    const app::App& app = session.app;
    // levelFailed and levelCompleted also pause and show a popup, but they set game.ended, which
    // is what rules their popups out here.
    return !session.cleanedUp && app.game.paused && !app.game.ended && screens::shownPopup(session.app);
}

void resumeFromKey(LevelSession& session) {
    if (!isPausePopupOpen(session)) return;
    // Pressed and released as a touch on "Resume" is: the click, the popup gone, then its row.
    const auto handler = handlerFor(session, inGameMenuHandler);
    screens::buttonPreHandler(
        session.app, handler,
        {screens::ButtonId{static_cast<int>(PauseRow::Resume)}, screens::ButtonPhase::Press});
    screens::buttonPreHandler(
        session.app, handler,
        {screens::ButtonId{static_cast<int>(PauseRow::Resume)}, screens::ButtonPhase::Release});
}

void inGameMenuHandler(LevelSession& session, const ButtonId& row) {
    app::App& app = session.app;
    if (isRow(row, PauseRow::Resume)) {
        resumeLevel(session.world);
    } else if (isRow(row, PauseRow::Retry)) {
        leaveLevel(app, session.world, session.phase);
        retryLevel(session);
    } else if (isRow(row, PauseRow::BackToMenu)) {
        leaveLevel(app, session.world, session.phase);
        returnToMenu(session);
    }
    resumeAfterPopup(session);
}

void levelFailed(LevelSession& session) {
    app::App& app = session.app;
    if (session.cleanedUp) return;
    if (app.game.ended && !app.game.delayingLevelFailed) return;
    failLevel(app, session.world, session.phase);
    if (!app.game.customLevel && !app.game.testPlay)
        app::util::logAnalyticsEvent(app, levelText(app) + " failed");
    auto options = inGamePopup("Level Failed", {backRowLabel(app), "Retry"});
    options.buttonHandler = handlerFor(session, levelFailedMenuHandler);
    screens::newPopupMenu(app, options);
}

void levelFailedMenuHandler(LevelSession& session, const ButtonId& row) {
    if (isRow(row, FailedRow::BackToMenu)) {
        returnToMenu(session);
    } else if (isRow(row, FailedRow::Retry)) {
        retryLevel(session);
    }
    resumeAfterPopup(session);
}

void levelCompleted(LevelSession& session) {
    app::App& app = session.app;
    if (session.cleanedUp || app.flags.FLAG_DONT_END_LEVEL || app.game.ended) return;
    completeLevel(app, session.world, session.phase);
    if (app.game.testPlay) {
        completeTestPlay(session);
        return;
    }

    const int pack = app.game.curlevelpack;
    const bool custom = app.game.customLevel.has_value();
    const bool lastOfAll =
        custom ? !app.game.customLevel->startNext
               : pack == app.game.numlevelpacks && app.game.curlevel == app.game.numlevels[pack];
    const app::TimeKeeper* stopwatch = session.world.timeKeeper.get();
    const scoring::LevelTime time{stopwatch ? stopwatch->getTimeSeconds() : 0.0,
                                  static_cast<double>(session.world.desc.targetTime)};
    const bool byTwo = static_cast<bool>(session.combat.partner);
    if (custom) {
        // The player's own level: its own best only; the packs' progress stays as it is.
        scoring::calcAndStoreCustomScore(app, time);
    } else if (byTwo) {
        // Kept apart from every single-player key: no global score, leaderboard, win flag or unlock.
        scoring::calcAndStoreTwoPlayerScore(app, time, session.combat.partner->lives);
        app::util::logAnalyticsEvent(app, levelText(app) + " completed");
    } else {
        // The best score, the global score that counts it and the bonus, the win flag and the unlock
        // reach the store together: the global score is read back at start-up, never recomputed, so
        // a kill between these saves would lose points for good. The commit, which waits for the
        // disk, runs behind this frame and the next, which first shows the popup, and is waited for
        // at the end of that one: once the popup has been shown, the win is on the file.
        app::SaveBatch completion(app, true);
        scoring::calcAndStoreScore(app, time);
        app::util::logAnalyticsEvent(app, levelText(app) + " completed");
        if (app.game.userHasntWon) {
            app.game.userHasntWon = false;
            app::saveDbFlag(app, app::DB_USER_HASNT_WON_KEY, false);
        }
        if (!lastOfAll) unlockNextLevel(app);
    }

    screens::PopupOptions options;
    // Two go on only into a level that single play has opened.
    const bool nextOpen = custom || !byTwo || app.game.curlevel < app.game.numLevelsUnlocked[pack];
    if (custom && lastOfAll) {
        // The end of the custom list is no mission: "Next Level" is simply not there.
        options = inGamePopup("Level Completed!", {"Back to Menu"});
        options.buttonHandler = handlerFor(session, missionCompletedMenuHandler);
    } else if (lastOfAll || !nextOpen) {
        options = inGamePopup(lastOfAll ? "Mission Completed!" : "Level Completed!", {"Back to Menu"});
        options.buttonHandler = handlerFor(session, missionCompletedMenuHandler);
    } else {
        options = inGamePopup("Level Completed!", {"Back to Menu", "Next Level"});
        options.focusedButton = static_cast<int>(CompletedRow::NextLevel);
        options.buttonHandler = handlerFor(session, levelCompletedMenuHandler);
    }
    const scoring::LevelResult result = scoring::lastLevelResult(app);
    options.scores = scoring::breakdownValues(result);
    options.scoreStrings = scoring::getBreakdownStrings();
    options.totalScore = scoring::scoreString(result);
    options.highScoreString = scoring::newHighScoreString(result);
    options.bonus = scoring::bonusValue(result);
    options.bonusString = scoring::getBonusString();
    options.showRetryButton = true;
    showFromNextFrame(app, [&] {
        screens::newPopupMenu(app, options);
        if (byTwo) showPlayerTallies(app, session.combat);
    });
    app.engine.atEndOfFrame(app.engine.frame(), [store = std::weak_ptr<app::ProgressStore>(app.store)] {
        if (auto s = store.lock()) s->finishWrites();
    });
}

void levelCompletedMenuHandler(LevelSession& session, const ButtonId& row) {
    if (isRetry(row)) {
        retryLevel(session);
    } else if (isRow(row, CompletedRow::BackToMenu)) {
        returnToMenu(session);
    } else if (isRow(row, CompletedRow::NextLevel)) {
        goToNextLevel(session);
    }
    resumeAfterPopup(session);
}

void missionCompletedMenuHandler(LevelSession& session, const ButtonId& row) {
    if (isRetry(row)) {
        retryLevel(session);
    } else if (isRow(row, MissionCompletedRow::BackToMenu)) {
        returnToMenu(session);
    }
    resumeAfterPopup(session);
}

void goToNextLevel(LevelSession& session) {
    app::App& app = session.app;
    cleanupLevel(session);
    app::GameRecord& game = app.game;
    if (game.customLevel) {
        // Copied out first: starting the next one replaces the record that holds it.
        const auto startNext = game.customLevel->startNext;
        if (startNext) {
            startNext(app);
        } else {
            game.customLevel.reset();
            app.engine.scenes().gotoScene(screens::SCENE_MENU, engine::SceneEffect::SlideFromLeft);
        }
        return;
    }
    if (game.curlevel >= game.numlevels[game.curlevelpack]) {
        if (game.curlevelpack >= game.numlevelpacks) {
            app.engine.scenes().gotoScene(screens::SCENE_MENU, engine::SceneEffect::SlideFromLeft);
            return;
        }
        ++game.curlevelpack;
        game.curlevel = 1;
        app::saveDbField(app, app::DB_CUR_LEVEL_PACK_KEY, app::DbValue(game.curlevelpack));
        app::saveDbField(app, app::DB_CUR_LEVEL_KEY, app::DbValue(game.curlevel));
    } else {
        ++game.curlevel;
        app::saveDbField(app, app::DB_CUR_LEVEL_KEY, app::DbValue(game.curlevel));
    }
    screens::preloader::changeScene(app.engine, screens::SCENE_LEVEL, engine::SceneEffect::SlideFromRight);
}

void retryLevel(LevelSession& session) {
    app::App& app = session.app;
    cleanupLevel(session);
    // curlevel and curlevelpack are untouched, so building the scene loads the same level again.
    app.engine.scenes().gotoScene(screens::SCENE_LEVEL, engine::SceneEffect::Fade);
}

void returnToMenu(LevelSession& session) {
    app::App& app = session.app;
    cleanupLevel(session);
    if (app.game.testPlay) {
        const std::string back = app.game.testPlay->returnScene;
        app.game.testPlay.reset();
        app.engine.scenes().gotoScene(back, engine::SceneEffect::SlideFromLeft);
        return;
    }
    // The menu's Start plays the stored current level, never a custom one.
    app.game.customLevel.reset();
    app::util::showAd(app);
    app.engine.scenes().gotoScene(screens::SCENE_MENU, engine::SceneEffect::SlideFromLeft);
}

void leaveForMenuByBackKey(LevelSession& session) {
    app::App& app = session.app;
    if (session.cleanedUp) return;
    leaveLevel(app, session.world, session.phase);
    // An open popup goes with the level (the cleanup closes it); the door's pans and slides and the
    // player's explosion end with the level's groups and listeners, so none of their completions runs.
    returnToMenu(session);
    resumeAfterPopup(session);
}

}  // namespace play
