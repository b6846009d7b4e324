/*
 * Plays a level with the automatic player in child processes, one per seed, and writes the fastest
 * win to a proof file: header lines starting with #, then that run's recording. LevelProof starts
 * a worker thread on construction, and run does the whole job there, leaving through finish. Other
 * threads see the worker only through the atomics and the two fields under mutex_. validProof
 * reads the header back and accepts it only for the level text whose hash it carries, so the
 * writing in run and the reading there must agree.
 */
#include "level_check/level_proof.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "level_check/child_run.h"
#include "levels/custom_levels.h"

namespace custom {

namespace {

namespace fs = std::filesystem;

// Both run and validProof use these prefixes, trailing space included. Changing the content, seed
// or time one makes proof files already on disk read as no proof.
constexpr const char* CONTENT_LINE = "# level content: ";
constexpr const char* SEED_LINE = "# seed: ";
constexpr const char* TIME_LINE = "# time: ";
constexpr const char* SCORE_LINE = "# score: ";
/// How often the worker looks at its child, and the wall time after which a seed's share of the
/// progress is about two thirds gone.
constexpr auto POLL_PERIOD = std::chrono::milliseconds(20);
constexpr double SEED_TIME_SCALE_S = 10;

struct Win {
    double seconds = 0;
    double score = 0;
};

/// The automatic player's result line in a run's output ("pack level result time/target lives shots
/// score stars seed"): the time and score of a win, or nothing.
std::optional<Win> wonIn(const std::string& output) {
    // A line such as "3 1 won 42.5/60 2 17 1234" fills all eight fields and gives 42.5 seconds and
    // a score of 1234; what follows the score is not read. The width in %15s leaves room for the
    // terminator in word.
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        int pack = 0, level = 0, target = 0, lives = 0, shots = 0;
        char word[16] = {};
        Win win;
        if (std::sscanf(line.c_str(), "%d %d %15s %lf/%d %d %d %lf", &pack, &level, word, &win.seconds,
                        &target, &lives, &shots, &win.score) == 8 &&
            std::string(word) == "won")
            return win;
    }
    return std::nullopt;
}

bool writeFile(const fs::path& path, const std::string& text) {
    // Written beside and renamed into place: a reader sees the old proof or the new one, whole.
    const fs::path part = path.string() + ".part";
    {
        // The inner block closes the stream before the rename, and the flush brings a failed open
        // or write to light while the old file is still in place.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(part, path, ec);
    return !ec;
}

}  // namespace

fs::path proofPathFor(const fs::path& level) {
    fs::path proof = level;
    proof.replace_extension(".proof");
    return proof;
}

std::optional<ProofMark> validProof(const fs::path& level, const std::string& levelText) {
    std::error_code ec;
    const fs::path path = proofPathFor(level);
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::istringstream lines(readSmallFile(path.string(), 4096));
    ProofMark mark;
    bool seed = false, time = false;
    // The header ends at the first line that does not start with #, so the recorded input after it
    // is not searched. A missing score is tolerated and stays 0; a missing seed, time or content
    // hash is not.
    for (std::string line; std::getline(lines, line) && line.starts_with("#");) {
        if (line.starts_with(CONTENT_LINE)) mark.contentHash = line.substr(std::string(CONTENT_LINE).size());
        if (line.starts_with(SEED_LINE))
            seed = std::sscanf(line.c_str() + std::string(SEED_LINE).size(), "%u", &mark.seed) == 1;
        if (line.starts_with(TIME_LINE))
            time = std::sscanf(line.c_str() + std::string(TIME_LINE).size(), "%lf", &mark.seconds) == 1;
        if (line.starts_with(SCORE_LINE))
            std::sscanf(line.c_str() + std::string(SCORE_LINE).size(), "%lf", &mark.score);
    }
    // Written as a negated comparison so that a time read as NaN is refused along with zero and
    // negative ones.
    if (!seed || !time || !(mark.seconds > 0) || mark.contentHash != levels::contentHash(levelText))
        return std::nullopt;
    return mark;
}

// A proof that is not there is no error. If the removal fails, the hash check in validProof still
// turns the old proof away once the level's text has changed.
void clearProof(const fs::path& level) {
    std::error_code ignored;
    fs::remove(proofPathFor(level), ignored);
}

int effectiveTargetTime(int ownTargetTime, const std::optional<ProofMark>& proof) {
    if (ownTargetTime > 0) return ownTargetTime;
    // The upper bound keeps the cast to int in range. A proof of 42.3 seconds gives a target of
    // 43, so the proven run itself stays within it.
    if (proof && proof->seconds > 0 && proof->seconds < 1e6)
        return static_cast<int>(std::ceil(proof->seconds));
    return DEFAULT_CUSTOM_TARGET_TIME;
}

// The thread starts inside the initializer list, so worker_ must stay the last member declared:
// run uses the others at once, and they have to be constructed by then.
LevelProof::LevelProof(fs::path level, std::vector<std::string> childArgs, std::string executable)
    : level_(std::move(level)),
      childArgs_(std::move(childArgs)),
      executable_(std::move(executable)),
      worker_([this] { run(); }) {}

LevelProof::LevelProof(fs::path level, std::string levelText, std::vector<std::string> childArgs,
                       std::string executable)
    : level_(std::move(level)),
      levelText_(std::move(levelText)),
      childArgs_(std::move(childArgs)),
      executable_(std::move(executable)),
      worker_([this] { run(); }) {}

// Cancelling first keeps the join from waiting for the remaining seeds. After wait() the thread is
// already joined, hence the check.
LevelProof::~LevelProof() {
    cancel();
    if (worker_.joinable()) worker_.join();
}

// A finished proof reads 1 even when it failed or was cancelled early.
double LevelProof::progress() const {
    return done_.load() ? 1.0 : progress_.load();
}

std::optional<ProofMark> LevelProof::result() const {
    std::lock_guard lock(mutex_);
    return result_;
}

std::string LevelProof::failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

// The order matters: done_ is set last, so a caller that sees done() true finds the result and the
// failure text already in place.
void LevelProof::finish(std::optional<ProofMark> mark, std::string failure) {
    {
        std::lock_guard lock(mutex_);
        result_ = std::move(mark);
        failure_ = std::move(failure);
    }
    progress_.store(1.0);
    done_.store(true);
}

void LevelProof::run() {
    // The content is taken once. The copy that is played and the hash in the header both come from
    // read.text, so an edit during the proof cannot mix two versions.
    const levels::CustomLevelRead read =
        levelText_ ? levels::CustomLevelRead{*levelText_, levels::readCustomLevelText(*levelText_)}
                   : levels::readCustomLevelFile(level_);
    if (read.result.error) return finish(std::nullopt, levels::reasonLine(*read.result.error));
    const std::string scratch = makeScratchFolder("dunebolt_proof");
    if (scratch.empty()) return finish(std::nullopt, "no scratch folder for the proof's runs");
    // The runs play a copy in a data folder of their own: the player's store sees none of them.
    const fs::path data = fs::path(scratch) / "data";
    // An error here is not checked on its own: without the folder the copy below fails, and copied
    // carries that on.
    std::error_code ec;
    fs::create_directories(data / levels::CUSTOM_LEVELS_FOLDER, ec);
    const bool copied = writeFile(data / levels::CUSTOM_LEVELS_FOLDER / level_.filename(), read.text);

    std::optional<ProofMark> best;
    std::string bestRecording;
    const std::size_t seeds = std::size(PROOF_SEEDS);
    // A failed copy skips the loop instead of returning, so the scratch folder is still removed
    // below.
    for (std::size_t i = 0; copied && i < seeds && !cancelled_.load(); ++i) {
        const unsigned seed = PROOF_SEEDS[i];
        const std::string output = scratch + "/run_" + std::to_string(seed) + ".txt";
        const std::string recording = scratch + "/recording_" + std::to_string(seed) + ".txt";
        std::vector<std::string> args = childArgs_;
        args.insert(args.end(), {"--headless", "--data-dir", data.string(), "--autoplay", "3", "1", "--seed",
                                 std::to_string(seed), "--record", recording});
        ChildRun child(executable_, args, output);
        // Leaving the loop, not the function, keeps a win that an earlier seed has already made.
        if (!child.started()) break;
        const auto begun = std::chrono::steady_clock::now();
        while (!child.poll() && !cancelled_.load()) {
            std::this_thread::sleep_for(POLL_PERIOD);
            const double elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
            // The running seed's share nears 1 but does not pass it, so the bar does not run into
            // the next seed's part. Ten seconds into the second of four seeds this gives (1 + 1 -
            // 0.37) / 4, about 0.41.
            progress_.store((static_cast<double>(i) + 1 - std::exp(-elapsed / SEED_TIME_SCALE_S)) /
                            static_cast<double>(seeds));
        }
        if (cancelled_.load()) break;
        progress_.store(static_cast<double>(i + 1) / static_cast<double>(seeds));
        const std::optional<Win> won = wonIn(readSmallFile(output));
        // On equal times the earlier seed stays. Wins in 41.2, 38.9 and 38.9 seconds keep the
        // second one, and the third's recording is not even read.
        if (!won || (best && won->seconds >= best->seconds)) continue;
        best = ProofMark{levels::contentHash(read.text), seed, won->seconds, won->score};
        bestRecording = readSmallFile(recording, 64u << 20);
    }
    // By now the last child has gone out of scope and the best recording is held in memory, so
    // nothing needs the folder any more.
    fs::remove_all(scratch, ec);
    // Checked before anything is written: a cancelled proof leaves the old proof file alone, even
    // if some seed had already won.
    if (cancelled_.load()) return finish(std::nullopt, "the proof was cancelled");
    if (!copied) return finish(std::nullopt, "the level could not be copied for the proof's runs");
    if (!best) return finish(std::nullopt, "the automatic player won on none of its seeds");

    char time[32];
    std::snprintf(time, sizeof time, "%.1f", best->seconds);
    // The time is read back from its printed form, so result() reports the same value as
    // validProof will find in the file: 38.94 becomes 38.9 in both.
    best->seconds = std::atof(time);
    const std::string header =
        "# Proof that " + level_.filename().string() + " can be won: the automatic player's winning run.\n" +
        CONTENT_LINE + best->contentHash + "\n" + SEED_LINE + std::to_string(best->seed) + "\n" + TIME_LINE +
        time + "\n" + SCORE_LINE + std::to_string(std::lround(best->score)) + "\n";
    if (!writeFile(proofPathFor(level_), header + bestRecording))
        return finish(std::nullopt, "the proof file cannot be written");
    finish(best, "");
}

}  // namespace custom
