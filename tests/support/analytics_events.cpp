/*
 * Reads a log line by line and keeps what follows the first tab; a line without a tab is kept
 * whole.
 */
#include "support/analytics_events.h"

#include <fstream>

namespace testing_support {

std::vector<std::string> analyticsEvents(const std::filesystem::path& log) {
    std::vector<std::string> events;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        const auto tab = line.find('\t');
        events.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
    }
    return events;
}

}  // namespace testing_support
