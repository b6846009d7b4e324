#pragma once
// Reads the analytics log a run of the game left behind.

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

/// The events of an analytics log in order, without their time stamps; empty when there is no log.
std::vector<std::string> analyticsEvents(const std::filesystem::path& log);

}  // namespace testing_support
