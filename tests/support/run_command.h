#pragma once
// Runs a shell command as a player or a packager would, for the end-to-end tests.

#include <string>

namespace testing_support {

struct CommandResult {
    int status = -1;     ///< the exit status; -1 when the command could not run or was killed
    std::string output;  ///< standard output and standard error together
};

/// Runs `command` through the shell and collects what it prints.
CommandResult runCommand(const std::string& command);

/// `text` in single quotes for the shell, whatever it holds.
std::string shellQuoted(const std::string& text);

}  // namespace testing_support
