/*
 * Runs the patrol check as a child process whose output goes to a file in a scratch folder of its
 * own. The constructor starts it, `done` polls or `wait` blocks, and whichever sees the end first
 * calls `finish`, which turns the file's lines into `failures_`.
 */
#include "editor/patrol_check_run.h"

#include <sstream>
#include <system_error>

namespace editor {

namespace fs = std::filesystem;

fs::path gameExecutable() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec || self.filename() != "dunebolt") return {};
    return self;
}

PatrolCheckRun::PatrolCheckRun(const fs::path& program, const fs::path& levelFile)
    : scratch_(custom::makeScratchFolder("dunebolt_patrols")) {
    if (scratch_.empty()) {
        failures_ = {"the patrol check could not start"};
        // `child_` stays null on this path; `done_` is what keeps `done` and `wait` from using it.
        done_ = true;
        return;
    }
    // Arguments as they are: no shell ever sees the file's name. Only the check's own lines are its
    // answer: its error lines go nowhere.
    const std::vector<std::string> args{"--headless", "--check-patrols", levelFile.string()};
    child_ = std::make_unique<custom::ChildRun>(program.string(), args, scratch_ + "/output.txt",
                                                custom::ChildErrors::discarded);
    // A child that never started is finished at once, so callers see an ended check with a failure
    // line.
    if (!child_->started()) finish(child_->wait());
}

PatrolCheckRun::~PatrolCheckRun() {
    // The child goes first, since it may still be writing into the folder removed below.
    child_.reset();
    std::error_code ec;
    if (!scratch_.empty()) fs::remove_all(scratch_, ec);
}

bool PatrolCheckRun::done() {
    if (!done_) {
        if (const std::optional<int> status = child_->poll()) finish(*status);
    }
    return done_;
}

void PatrolCheckRun::wait() {
    if (!done_) finish(child_->wait());
}

void PatrolCheckRun::finish(int status) {
    std::istringstream lines(custom::readSmallFile(scratch_ + "/output.txt"));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) failures_.push_back(line);
    }
    // Statuses 0 and 1 both count as a complete run. After any other status the lines already read
    // are kept, and the general line is added only when there are none.
    const bool ran = status == 0 || status == 1;
    if (!ran && failures_.empty()) failures_.push_back("the patrol check did not run to its end");
    done_ = true;
}

}  // namespace editor
