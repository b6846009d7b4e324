/*
 * Moves a level between its phases, writing the shared flags, the physics world and the stopwatch
 * in step with the phase. Two helpers do the common work: haltPlay for holds that can resume,
 * endPlay for endings that cannot. The transitions into a pause or an ending do not test the
 * current phase, so callers decide whether they apply. connectPhase lets world and combat code
 * trigger transitions without knowing the phase.
 */
#include "play/level_phase.h"

#include "app/app.h"
#include "app/time_keeper.h"
#include "combat/level_combat.h"
#include "world/level_builder.h"

namespace play {

namespace {

void haltPlay(app::App& app, world::LevelWorld& world) {
    app.engine.physics().pause();
    app.game.paused = true;
    // Paused, not stopped, so that it can resume. The stopwatch is made late in the level's
    // building, hence the null test.
    if (world.timeKeeper) world.timeKeeper->pause();
}

/// The level has ended: physics paused, paused and ended set, the stopwatch stopped.
void endPlay(app::App& app, world::LevelWorld& world) {
    app.engine.physics().pause();
    app.game.paused = true;
    app.game.ended = true;
    if (world.timeKeeper) world.timeKeeper->stop();
}

}  // namespace

bool mayPause(LevelPhase phase) {
    return phase == LevelPhase::Running;
}

bool tanksMove(LevelPhase phase) {
    return phase == LevelPhase::Running;
}

// FailurePending sets game.paused yet keeps the time counting, so that flag alone does not tell
// whether the stopwatch runs.
bool stopwatchRuns(LevelPhase phase) {
    return phase == LevelPhase::Running || phase == LevelPhase::FailurePending;
}

void startPhase(app::App& app, LevelPhase& phase) {
    app.game.ended = false;
    app.game.paused = false;
    app.game.delayingLevelFailed = false;
    phase = LevelPhase::Running;
}

void pauseLevel(app::App& app, world::LevelWorld& world, LevelPhase& phase) {
    haltPlay(app, world);
    phase = LevelPhase::Paused;
}

// Phase, physics and game.paused stay as they are until endPopupRow, which must follow.
void resumeLevel(world::LevelWorld& world) {
    if (world.timeKeeper) world.timeKeeper->resume();
}

void endPopupRow(app::App& app, LevelPhase& phase) {
    app.engine.physics().resume();
    app.game.paused = false;
    // Failed, Completed and Left are kept, so closing their popup does not set an ended level
    // running.
    if (phase == LevelPhase::Paused) phase = LevelPhase::Running;
}

void beginDoorSequence(app::App& app, world::LevelWorld& world, LevelPhase& phase) {
    haltPlay(app, world);
    // A player destroyed beforehand stays in FailurePending.
    if (phase == LevelPhase::Running) phase = LevelPhase::DoorSequence;
}

void endDoorSequence(app::App& app, world::LevelWorld& world, LevelPhase& phase) {
    app.engine.physics().resume();
    app.game.paused = false;
    if (world.timeKeeper) world.timeKeeper->resume();
    if (phase == LevelPhase::DoorSequence) phase = LevelPhase::Running;
}

// Physics is left running so that the explosion can play out. Of the transitions here, only
// startPhase clears delayingLevelFailed again.
void beginFailurePending(app::App& app, LevelPhase& phase) {
    app.game.ended = true;
    app.game.paused = true;
    app.game.delayingLevelFailed = true;
    phase = LevelPhase::FailurePending;
}

void failLevel(app::App& app, world::LevelWorld& world, LevelPhase& phase) {
    endPlay(app, world);
    phase = LevelPhase::Failed;
}

void completeLevel(app::App& app, world::LevelWorld& world, LevelPhase& phase) {
    endPlay(app, world);
    phase = LevelPhase::Completed;
}

void leaveLevel(app::App& app, world::LevelWorld& world, LevelPhase& phase) {
    app.game.ended = true;
    if (world.timeKeeper) world.timeKeeper->stop();
    phase = LevelPhase::Left;
}

void connectPhase(app::App& app, world::LevelWorld& world, combat::LevelCombat& combat, LevelPhase& phase) {
    // The hooks keep raw pointers and read the phase when called, so they act on its current
    // value, not the one at connection.
    LevelPhase* phasePtr = &phase;
    world.phaseRequests.doorSequenceBegins = [phasePtr](app::App& a, world::LevelWorld& w) {
        beginDoorSequence(a, w, *phasePtr);
    };
    world.phaseRequests.doorSequenceEnds = [phasePtr](app::App& a, world::LevelWorld& w) {
        endDoorSequence(a, w, *phasePtr);
    };
    app::App* appPtr = &app;
    combat.hooks.playerDestroyed = [appPtr, phasePtr] { beginFailurePending(*appPtr, *phasePtr); };
}

}  // namespace play
