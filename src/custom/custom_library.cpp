/*
 * Keeps the folder's level files as entries and has child processes judge them. A refresh reads
 * and judges every file, and content without a verdict is queued; poll then starts the children,
 * collects their verdicts and judges the waiting entries again. Verdicts are kept by content hash,
 * proofs and their failures by file name, so both outlive a refresh that rebuilds the entries.
 * Each check or watch run has a scratch folder, which is removed once the run is over or the
 * library is destroyed.
 */
#include "custom/custom_library.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <system_error>
#include <thread>

#include "levels/level_catalogue.h"

namespace custom {

namespace {

namespace fs = std::filesystem;

/// The line a refused level's check prints names the reason after this.
constexpr std::string_view REFUSAL_MARK = " cannot be played: ";

bool writeNewFile(const fs::path& path, const std::string& text) {
    // Never over another file: a name taken meanwhile fails here instead.
    std::FILE* out = std::fopen(path.c_str(), "wx");
    if (!out) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // The file is closed even after a short write, and the close must succeed too, since buffered
    // bytes may only reach the disk then.
    return std::fclose(out) == 0 && written;
}

/// A scratch data folder holding only `text` as its one custom level `fileName`.
std::string scratchWithLevel(const std::string& stem, const std::string& fileName, const std::string& text) {
    // An empty return means failure, with nothing left for the caller to clean up; otherwise the
    // caller owns the folder and must remove it after its child has ended.
    const std::string scratch = makeScratchFolder(stem);
    if (scratch.empty()) return scratch;
    std::error_code ec;
    const fs::path dir = fs::path(scratch) / "data" / levels::CUSTOM_LEVELS_FOLDER;
    fs::create_directories(dir, ec);
    if (ec || !writeNewFile(dir / fileName, text)) {
        fs::remove_all(scratch, ec);
        return {};
    }
    return scratch;
}

/// The reason in a check's output, or what went wrong with the check itself.
std::string checkAnswer(int status, const std::string& output) {
    if (status == 0) return {};
    // The last mark in the output counts, and the reason runs from there to the end of that line:
    // "... cannot be played: no door" followed by a line break gives "no door". Without a line
    // break the rest of the output is taken. A status other than 2, or output without the mark, is
    // reported as a failure of the check itself.
    const std::size_t mark = output.rfind(REFUSAL_MARK);
    if (status == 2 && mark != std::string::npos) {
        const std::size_t from = mark + REFUSAL_MARK.size();
        return output.substr(from, output.find('\n', from) - from);
    }
    return "the level's check ended with status " + std::to_string(status);
}

}  // namespace

std::string newLevelText(int width, int height) {
    // For 48 × 32 cells the door row is 16: the right edge is open in rows 14 to 18 with the door
    // in row 16, the start is in column 6 of that row, and the pillar fills columns 23 to 25 of
    // rows 15 to 17. The start's fixed index 5 needs a width of at least 6.
    const int doorRow = height / 2;
    std::string text =
        "# A level of my own, made with New Level: a walled arena, a pillar, a door and a start.\n";
    text += "diagramWidth " + std::to_string(width) + "\ndiagramHeight " + std::to_string(height) + "\n";
    text += "# 0: the level is timed against its best proof (or 60 s without one).\ntargetTime 0\n";
    text += "diagram <<GRID\n";
    for (int r = 1; r <= height; ++r) {
        std::string row(static_cast<std::size_t>(width), r == 1 || r == height ? 'x' : ' ');
        row.front() = 'x';
        row.back() = std::abs(r - doorRow) <= 2 ? (r == doorRow ? 'd' : ' ') : 'x';
        if (r == doorRow) row[5] = 'p';
        // One pillar in the middle: a level's walls are more than its border (the design checks
        // ask for six pieces at least), and it is the first cover.
        if (std::abs(r - doorRow) <= 1)
            for (int c = width / 2 - 1; c <= width / 2 + 1; ++c) row[static_cast<std::size_t>(c - 1)] = 'x';
        text += row + "\\\n";
    }
    return text + "GRID\n";
}

CustomLibrary::CustomLibrary(CustomLibraryOptions options) : options_(std::move(options)) {}

CustomLibrary::~CustomLibrary() {
    // Children first (their destructors stop them), then their scratch folders.
    std::error_code ec;
    // Each child is reset before its folder is removed, so that no running process still uses the
    // files.
    for (RunningCheck& check : running_) {
        check.child.reset();
        fs::remove_all(check.scratch, ec);
    }
    for (Watcher& watcher : watchers_) {
        watcher.child.reset();
        fs::remove_all(watcher.scratch, ec);
    }
}

fs::path CustomLibrary::levelsDir() const {
    return customLevelsDir(options_.dataDir);
}

CustomEntry CustomLibrary::read(const levels::CustomLevelFile& file) {
    CustomEntry entry{readCustomLevel(file), {}, false, {}};
    // The hash covers the bytes just read, so an edited file counts as new content and is checked
    // again, while a renamed one keeps its verdict.
    entry.contentHash = levels::contentHash(entry.choice.text);
    if (entry.choice.desc) entry.proof = validProof(file.path, entry.choice.text);
    // Judging comes last because a stored refusal clears both the level and the proof set above.
    judge(entry);
    return entry;
}

void CustomLibrary::judge(CustomEntry& entry) {
    entry.checking = false;
    if (!entry.choice.desc) return;
    // There are three outcomes: no verdict yet leaves the entry checking, an empty verdict leaves
    // it playable, and any other text becomes its reason and removes its level.
    const auto it = checked_.find(entry.contentHash);
    if (it == checked_.end()) {
        entry.checking = true;
        // The text stays in queuedText_ from queueing until the verdict is stored, so two files
        // with the same content, or a refresh during a check, share one run.
        if (!queuedText_.contains(entry.contentHash)) {
            queued_.push_back(entry.contentHash);
            queuedText_[entry.contentHash] = entry.choice.text;
        }
    } else if (!it->second.empty()) {
        entry.choice.reason = it->second;
        entry.choice.desc.reset();
        entry.proof.reset();
    }
}

void CustomLibrary::refresh() {
    std::error_code ec;
    fs::create_directories(levelsDir(), ec);
    entries_.clear();
    for (const levels::CustomLevelFile& file : levels::listCustomLevels(levelsDir()))
        entries_.push_back(read(file));
}

void CustomLibrary::startChecks() {
    while (running_.size() < MAX_RUNNING_CHECKS && !queued_.empty()) {
        const std::string hash = queued_.front();
        queued_.erase(queued_.begin());
        // The content goes into a folder of its own under a fixed name, so the child finds it as
        // level 1 whatever the player's file is called.
        RunningCheck check{hash,
                           scratchWithLevel("dunebolt_check", "level.level", queuedText_[hash]),
                           {},
                           std::chrono::steady_clock::now()};
        if (check.scratch.empty()) {
            checked_[hash] = "the level's check cannot run: no scratch folder";
            queuedText_.erase(hash);
            continue;
        }
        std::vector<std::string> args = options_.childArgs;
        args.insert(args.end(),
                    {"--headless", "--data-dir", check.scratch + "/data", "--dump-level", "3", "1"});
        check.child = std::make_unique<ChildRun>(options_.executable, args, check.scratch + "/output.txt");
        running_.push_back(std::move(check));
    }
}

bool CustomLibrary::takeChecks() {
    bool changed = false;
    for (auto it = running_.begin(); it != running_.end();) {
        // A child that never started is treated as ended with status 127, so its level gets a
        // reason rather than waiting for good.
        const std::optional<int> status = it->child->started() ? it->child->poll() : std::optional<int>(127);
        const bool tooLong = !status && std::chrono::steady_clock::now() - it->begun > CHECK_TIME_LIMIT;
        if (!status && !tooLong) {
            ++it;
            continue;
        }
        // The child is stopped before its output is read and its folder removed, which matters for
        // one that ran past the limit.
        it->child->stop();
        checked_[it->contentHash] =
            tooLong ? "the level's checks took longer than " + std::to_string(CHECK_TIME_LIMIT.count()) + " s"
                    : checkAnswer(*status, readSmallFile(it->scratch + "/output.txt"));
        queuedText_.erase(it->contentHash);
        std::error_code ec;
        fs::remove_all(it->scratch, ec);
        it = running_.erase(it);
        changed = true;
    }
    return changed;
}

std::vector<std::string> CustomLibrary::takeProofs() {
    std::vector<std::string> ended;
    for (auto it = proofs_.begin(); it != proofs_.end();) {
        if (!it->second->done()) {
            ++it;
            continue;
        }
        // A success wipes the failure remembered for that file name; a failed proof replaces it.
        // Either way the name is returned, so that poll reads the entry again.
        if (it->second->result()) {
            proofFailures_.erase(it->first);
        } else {
            proofFailures_[it->first] = it->second->failure();
        }
        ended.push_back(it->first);
        it = proofs_.erase(it);
    }
    return ended;
}

void CustomLibrary::reapWatchers() {
    for (auto it = watchers_.begin(); it != watchers_.end();) {
        if (!it->child->poll()) {
            ++it;
            continue;
        }
        std::error_code ec;
        fs::remove_all(it->scratch, ec);
        it = watchers_.erase(it);
    }
}

bool CustomLibrary::poll() {
    // Checks start both before and after results are taken: this call begins what a refresh
    // queued, and the last one refills the slots that finished checks gave up.
    startChecks();
    // Nobody watches a headless run: it waits for the checks, so that what its frames show does not
    // depend on how fast they came.
    if (options_.headless)
        for (RunningCheck& check : running_)
            while (check.child->started() && !check.child->poll() &&
                   std::chrono::steady_clock::now() - check.begun <= CHECK_TIME_LIMIT)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Only the entries an answer concerns change: the folder is not read again.
    const bool checks = takeChecks();
    // An entry whose own check is still running comes out of judge as checking again, without
    // being queued twice.
    if (checks)
        for (CustomEntry& entry : entries_)
            if (entry.checking) judge(entry);
    const std::vector<std::string> proofs = takeProofs();
    // Reading the file again picks up a new proof and the target time that follows from it.
    for (CustomEntry& entry : entries_)
        if (std::find(proofs.begin(), proofs.end(), entry.choice.file.fileName) != proofs.end())
            entry = read(entry.choice.file);
    reapWatchers();
    startChecks();
    return checks || !proofs.empty();
}

std::string CustomLibrary::freeName(const std::string& stem) const {
    std::error_code ec;
    // The first gap is used: with level_001 and level_003 present, the result is level_002.
    // Numbers above 999 simply grow to four digits, and an empty name means that all 9999 are
    // taken.
    for (int n = 1; n < 10000; ++n) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "_%03d", n);
        const std::string name = stem + suffix + std::string(levels::LEVEL_FILE_EXTENSION);
        if (!fs::exists(levelsDir() / name, ec)) return name;
    }
    return {};
}

std::string CustomLibrary::newLevel() {
    std::error_code ec;
    fs::create_directories(levelsDir(), ec);
    const std::string name = freeName("level");
    if (name.empty() || !writeNewFile(levelsDir() / name, newLevelText(NEW_LEVEL_WIDTH, NEW_LEVEL_HEIGHT)))
        return {};
    return name;
}

std::string CustomLibrary::copyShippedLevel(int pack, int level) {
    const levels::CustomLevelFile shipped{levels::levelFileName(pack, level),
                                          options_.shippedLevelsDir / levels::levelFileName(pack, level)};
    // Only the text matters here: the copy keeps the shipped bytes, and its rules are judged when
    // the folder is next read.
    const levels::CustomLevelRead read = levels::readCustomLevelFile(shipped.path);
    if (read.text.empty()) return {};
    std::error_code ec;
    fs::create_directories(levelsDir(), ec);
    const std::string name = freeName(levels::levelTitle(shipped.fileName));
    if (name.empty() || !writeNewFile(levelsDir() / name, read.text)) return {};
    return name;
}

void CustomLibrary::prove(std::size_t index) {
    if (index >= entries_.size() || !entries_[index].choice.desc) return;
    const CustomEntry& entry = entries_[index];
    // The lookup creates an empty slot when the name is new, which the test below fills; a slot
    // already filled is left alone until takeProofs removes it.
    auto& proof = proofs_[entry.choice.file.fileName];
    if (!proof)
        proof = std::make_unique<LevelProof>(entry.choice.file.path, options_.childArgs, options_.executable);
}

void CustomLibrary::cancelProof(std::size_t index) {
    if (index >= entries_.size()) return;
    if (const auto it = proofs_.find(entries_[index].choice.file.fileName); it != proofs_.end())
        it->second->cancel();
}

const LevelProof* CustomLibrary::proofOf(std::size_t index) const {
    if (index >= entries_.size()) return nullptr;
    const auto it = proofs_.find(entries_[index].choice.file.fileName);
    // The pointer is valid only until a poll takes the ended proof, so it should be fetched anew
    // rather than kept between frames.
    return it == proofs_.end() ? nullptr : it->second.get();
}

std::string CustomLibrary::proofFailure(const std::string& fileName) const {
    const auto it = proofFailures_.find(fileName);
    return it == proofFailures_.end() ? std::string() : it->second;
}

bool CustomLibrary::watch(std::size_t index) {
    if (index >= entries_.size() || !entries_[index].proof) return false;
    const CustomEntry& entry = entries_[index];
    // The child plays a copy of the text held by the entry, while the proof script is read from
    // its place beside the player's own file.
    Watcher watcher{scratchWithLevel("dunebolt_watch", entry.choice.file.fileName, entry.choice.text), {}};
    if (watcher.scratch.empty()) return false;
    // The proof was recorded from the level's first frame: played again from there, it ends the same.
    std::vector<std::string> args = options_.childArgs;
    if (options_.headless) args.push_back("--headless");
    args.insert(args.end(), {"--data-dir", watcher.scratch + "/data", "--level", "3", "1", "--script",
                             proofPathFor(entry.choice.file.path).string()});
    watcher.child = std::make_unique<ChildRun>(options_.executable, args, watcher.scratch + "/output.txt");
    // A run that failed to start never reaches watchers_, so its folder has to be removed here.
    if (!watcher.child->started()) {
        std::error_code ec;
        fs::remove_all(watcher.scratch, ec);
        return false;
    }
    watchers_.push_back(std::move(watcher));
    return true;
}

std::optional<std::size_t> CustomLibrary::nextPlayable(std::size_t index) const {
    // Refused entries and those still being checked are passed over: if entry 4 is refused, 5 is
    // checking and 6 has passed, the call for 3 gives 6. Nothing is returned after the last
    // playable entry, as the search does not wrap round.
    for (std::size_t i = index + 1; i < entries_.size(); ++i)
        if (entries_[i].choice.desc && !entries_[i].checking) return i;
    return std::nullopt;
}

}  // namespace custom
