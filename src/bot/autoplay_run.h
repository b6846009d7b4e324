#pragma once
// One level played by the automatic player from start to end: watches for the completion or the
// failure, leaves the popup up for two seconds, gives up after ten times the level's target time of
// game time, and sums the run up as one line of the level table.

#include <optional>
#include <string>

#include "bot/autoplayer.h"

namespace app {
struct App;
}

namespace bot {

/// How a level's run ended; `cutShort`: the run stopped before the level did (--frames, or the window
/// closed), so it is neither won nor lost.
enum class Outcome { won, lost, outOfTime, cutShort };

/// The end of one level's run.
struct LevelRun {
    int pack = 0;
    int level = 0;
    unsigned seed = 0;
    Outcome outcome = Outcome::lost;
    double seconds = 0;  ///< the level's stopwatch at the end
    int targetTime = 0;  ///< seconds
    int lives = 0;       ///< both tanks' lives when two play
    int shots = 0;
    int hitsRequired = 0;
    double score = 0;
    double stars = 0;  ///< of 5, the star bar's fill
};

/// The pad slot of the automatic player 2.
inline constexpr int AUTOPLAY_PARTNER_PAD = 1;

/// Exit status of a run: 0 won, 3 lost, 4 out of time, 5 cut short.
int exitStatus(Outcome outcome);

/// The table's heading and one line per level.
std::string tableHeader();
std::string tableLine(const LevelRun& run);

/// Lets the automatic player play the level that is (or is about to be) running, and ends the run.
class AutoplayRun {
  public:
    /// Watches the levels that `level` (the level scene's) runs in `app`; both must outlive it.
    /// `human`: the player plays in human mode. With `players` 2, player 1 plays with pad 0 and a
    /// second automatic player joins with pad AUTOPLAY_PARTNER_PAD's Start and plays player 2's
    /// tank through that pad (`human` does not apply).
    AutoplayRun(app::App& app, const play::CurrentLevel& level, unsigned seed, bool human = false,
                int players = 1);
    /// Before each frame's input phase: the player's touches.
    void beforeFrame(long frame);
    /// After each frame: notices the end and asks the engine to quit two seconds later.
    void afterFrame(long frame);
    /// Set once the level has ended (or run out of time).
    const std::optional<LevelRun>& result() const { return result_; }
    /// Once the run is over: result(), or the level as it stood, cut short, when it had not ended.
    LevelRun endOfRun() const;

  private:
    // The run as it stands; `session` may be null (the level not yet built).
    LevelRun summary(const play::LevelSession* session, Outcome outcome) const;
    // Player 1's lives and, while two play, the partner's.
    int livesLeft(const play::LevelSession& session) const;
    app::App& app_;
    const play::CurrentLevel& level_;
    unsigned seed_;
    std::optional<Autoplayer> player_;  // always there
    std::optional<Autoplayer> partner_;
    long levelFrames_ = 0;  // frames since the level's scene was built
    long quitFrame_ = -1;   // the frame after which the run quits
    std::optional<LevelRun> result_;
};

}  // namespace bot
