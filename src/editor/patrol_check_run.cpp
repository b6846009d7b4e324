#include "editor/patrol_check_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>

extern char** environ;

namespace editor {

std::filesystem::path gameExecutable() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || self.filename() != "dunebolt") return {};
    return self;
}

PatrolCheckRun::PatrolCheckRun(std::filesystem::path program, std::filesystem::path levelFile)
    : thread_([this, program = std::move(program), levelFile = std::move(levelFile)] {
          run(program, levelFile);
      }) {}

PatrolCheckRun::~PatrolCheckRun() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Not reaped yet, so the id is still the child's.
        if (child_ > 0 && !exited_) ::kill(child_, SIGKILL);
    }
    if (thread_.joinable()) thread_.join();
}

void PatrolCheckRun::wait() {
    if (thread_.joinable()) thread_.join();
}

void PatrolCheckRun::run(std::filesystem::path program, std::filesystem::path levelFile) {
    std::vector<std::string> out;
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        failures_ = {"the patrol check could not start"};
        done_.store(true, std::memory_order_release);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Arguments as they are: no shell ever sees the file's name.
    std::string programText = program.string();
    std::string fileText = levelFile.string();
    std::string headless = "--headless";
    std::string option = "--check-patrols";
    char* argv[] = {programText.data(), headless.data(), option.data(), fileText.data(), nullptr};
    pid_t pid = 0;
    bool started = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        started = ::posix_spawn(&pid, programText.c_str(), &actions, nullptr, argv, environ) == 0;
        if (started) child_ = pid;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string text;
    if (started) {
        char buffer[4096];
        for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
            if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
            if (n < 0 && errno != EINTR) break;
        }
    }
    ::close(pipeEnds[0]);
    int status = -1;
    if (started) {
        // Waited for without reaping first, so that a kill never reaches an id the system gave again.
        siginfo_t info{};
        while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            exited_ = true;
        }
        ::waitpid(pid, &status, 0);
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) out.push_back(line);
    }
    const bool ran = started && WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1);
    if (!ran && out.empty()) out.push_back("the patrol check did not run to its end");
    failures_ = std::move(out);
    done_.store(true, std::memory_order_release);
}

}  // namespace editor
