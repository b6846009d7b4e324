/*
 * Starts a child process with its streams redirected and keeps its process id and, once it has
 * ended, its exit status. Both poll() and wait() go through reap(), which stores the status, so
 * later calls answer from the stored value without asking the system again. Two helpers read a
 * file up to a limit and create a temporary folder.
 */
#include "level_check/child_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

extern char** environ;

namespace custom {

ChildRun::ChildRun(const std::string& executable, const std::vector<std::string>& args,
                   const std::string& outputFile, ChildErrors errors) {
    std::vector<std::string> words{"dunebolt"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `words`, so that list must be complete before they are
    // taken and must outlive the spawn call.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (errors == ChildErrors::withOutput) {
        // Actions run in the order added: stdout is already the file here, and the duplicate
        // shares its write position, so neither stream overwrites the other.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
}

ChildRun::~ChildRun() {
    stop();
}

void ChildRun::reap(int waitOptions) {
    int raw = 0;
    const pid_t done = ::waitpid(pid_, &raw, waitOptions);
    if (done == pid_) {
        // An exit with 3 gives 3; a death by SIGKILL (9) gives 137.
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
    } else if (done < 0 && errno != EINTR) {
        // An interrupted wait leaves the status unset so that wait() tries again; other errors
        // must set one, or its loop would never end.
        status_ = 127;
    }
}

std::optional<int> ChildRun::poll() {
    if (status_ || pid_ <= 0) return status_;
    reap(WNOHANG);
    return status_;
}

int ChildRun::wait() {
    if (pid_ <= 0) return 127;
    while (!status_) reap(0);
    return *status_;
}

void ChildRun::stop() {
    if (pid_ <= 0 || poll()) return;
    ::kill(pid_, SIGKILL);
    wait();
}

std::string readSmallFile(const std::string& file, std::size_t maxBytes) {
    std::ifstream in(file, std::ios::binary);
    std::string text;
    char chunk[4096];
    while (in && text.size() < maxBytes) {
        in.read(chunk, sizeof chunk);
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    // Whole chunks can overshoot the limit: with 5000 allowed, up to 8192 bytes are read and then
    // cut.
    if (text.size() > maxBytes) text.resize(maxBytes);
    return text;
}

std::string makeScratchFolder(const std::string& stem) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / (stem + "_XXXXXX")).string();
    // mkdtemp() writes the chosen name over the X's in place, so `pattern` then holds the real
    // path.
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace custom
