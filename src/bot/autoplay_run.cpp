/*
 * Drives one or two automatic players through a level and turns its end into a single result.
 * Before each frame the players act; after it the level's state is checked for a popup or for too
 * much time spent. The first such end is summed up and stored, which silences the players and
 * starts the countdown to the quit request. A run stopped earlier is summed up on demand instead.
 */
#include "bot/autoplay_run.h"

#include <cstdio>

#include "app/app.h"
#include "combat/tank.h"
#include "play/level_session.h"

namespace bot {

namespace {

constexpr long POPUP_FRAMES = 60;  // two seconds on the completion or failure popup
constexpr double FRAME_MS = 1000.0 / 30.0;

const char* outcomeWord(Outcome o) {
    switch (o) {
        case Outcome::won:
            return "won";
        case Outcome::lost:
            return "lost";
        case Outcome::outOfTime:
            return "time";
        case Outcome::cutShort:
            return "cut";
    }
    return "?";
}

}  // namespace

int exitStatus(Outcome outcome) {
    switch (outcome) {
        case Outcome::won:
            return 0;
        case Outcome::lost:
            return 3;
        case Outcome::outOfTime:
            return 4;
        case Outcome::cutShort:
            return 5;
    }
    return 3;
}

std::string tableHeader() {
    return "pack level result   time/target lives shots score stars seed";
}

std::string tableLine(const LevelRun& r) {
    char line[160];
    std::snprintf(line, sizeof line, "%4d %5d %-6s %6.1f/%-4d %5d %5d %5.0f %5.1f %4u", r.pack, r.level,
                  outcomeWord(r.outcome), r.seconds, r.targetTime, r.lives, r.shots, r.score, r.stars,
                  r.seed);
    return line;
}

AutoplayRun::AutoplayRun(app::App& app, const play::CurrentLevel& level, unsigned seed, bool human,
                         int players)
    : app_(app), level_(level), seed_(seed) {
    // Two play with a pad each; player 2 joins by its pad's Start as the level begins, so a
    // recording of the run replays it.
    if (players >= 2) {
        // The partner's seed is one higher, so the two do not draw the same random sequence.
        player_.emplace(app, level, seed, 1, 0);
        partner_.emplace(app, level, seed + 1, 2, AUTOPLAY_PARTNER_PAD);
    } else {
        player_.emplace(app, level, seed, human);
    }
}

void AutoplayRun::beforeFrame(long frame) {
    if (result_) return;
    player_->beforeFrame(frame);
    if (partner_) partner_->beforeFrame(frame);
}

void AutoplayRun::afterFrame(long frame) {
    // From here on only the countdown runs, so the stored result is never taken a second time.
    if (quitFrame_ >= 0) {
        if (frame >= quitFrame_) app_.engine.requestQuit();
        return;
    }
    const auto& game = app_.game;
    const play::LevelSession* session = level_.session.get();
    // Frames before the session and player 1's tank exist do not count toward the time limit.
    if (!session || !session->combat.player) return;
    const world::LevelWorld& world = session->world;
    ++levelFrames_;
    const bool popupUp = game.ended && !app_.engine.physics().isRunning();
    // Counted in frames, not by the level's stopwatch: a target of 60 s gives up after 600 s, some
    // 18000 frames.
    const bool outOfTime = levelFrames_ * FRAME_MS > 10.0 * 1000.0 * world.desc.targetTime;
    if (!popupUp && !outOfTime) return;

    // The popup alone does not tell a win from a loss; a win also needs all enemies killed, a life
    // left and no failure pending.
    const bool won =
        popupUp && app_.level.allEnemiesKilled && livesLeft(*session) > 0 && !game.delayingLevelFailed;
    LevelRun r = summary(session, won ? Outcome::won : popupUp ? Outcome::lost : Outcome::outOfTime);
    // Replaces the stopwatch reading with the frame time that the limit was measured by.
    if (r.outcome == Outcome::outOfTime) r.seconds = levelFrames_ * FRAME_MS / 1000.0;
    result_ = r;
    // Out of time there is no popup to show, so the quit is requested in this same frame.
    quitFrame_ = r.outcome == Outcome::outOfTime ? frame : frame + POPUP_FRAMES;
    if (frame >= quitFrame_) app_.engine.requestQuit();
}

int AutoplayRun::livesLeft(const play::LevelSession& session) const {
    const auto& partner = session.combat.partner;
    return app_.level.lives + (partner ? partner->lives : 0);
}

LevelRun AutoplayRun::summary(const play::LevelSession* session, Outcome outcome) const {
    LevelRun r;
    r.pack = app_.game.curlevelpack;
    r.level = app_.game.curlevel;
    r.seed = seed_;
    r.outcome = outcome;
    r.lives = session ? livesLeft(*session) : app_.level.lives;
    r.shots = app_.levelScore.bulletsShot;
    r.hitsRequired = app_.level.numHitsRequired;
    if (session) {
        r.targetTime = session->world.desc.targetTime;
        r.seconds = session->world.timeKeeper ? session->world.timeKeeper->getTimeSeconds() : 0;
    }
    // Unless the level was won the score is 0, and so are the stars. A total of 7500 gives 7500 /
    // 15000 * 5 = 2.5 stars; nothing here caps them at 5.
    r.score = outcome == Outcome::won ? app_.levelScore.total : 0;
    r.stars = r.score / 15000.0 * 5.0;
    return r;
}

LevelRun AutoplayRun::endOfRun() const {
    return result_ ? *result_ : summary(level_.session.get(), Outcome::cutShort);
}

}  // namespace bot
