/*
 * Prints a pack's measures as a right-aligned table, then averages them over three consecutive
 * runs of levels and reports whether mean difficulty rises from run to run. The verdict is
 * returned to the caller, so it depends on the entries arriving in playing order.
 */
#include "pack_summary.h"

#include <cstdio>
#include <string>

namespace level_checker {

namespace {

std::string fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Longer text is kept whole; the size test also stops the unsigned subtraction from wrapping
// round.
std::string padded(const std::string& s, std::size_t width) {
    return std::string(s.size() < width ? width - s.size() : 0, ' ') + s;
}

struct Means {
    double difficulty = 0, heavyShare = 0, exposure = 0, enemies = 0;
};

// Covers `from` up to but not including `to`, which must not be empty since the sums are divided
// by its length. The heavy share is a mean of each level's share: 1 of 2 and 0 of 4 give 0.25, not
// 1/6.
Means means(const std::vector<PackEntry>& levels, std::size_t from, std::size_t to) {
    Means m;
    for (std::size_t i = from; i < to; ++i) {
        const LevelMetrics& l = levels[i].metrics;
        m.difficulty += l.difficulty;
        m.heavyShare += l.enemies ? static_cast<double>(l.heavy) / l.enemies : 0;
        m.exposure += l.exposure;
        m.enemies += l.enemies;
    }
    double n = static_cast<double>(to - from);
    return {m.difficulty / n, m.heavyShare / n, m.exposure / n, m.enemies / n};
}

}  // namespace

bool printPackSummary(std::ostream& out, int pack, const std::vector<PackEntry>& levels) {
    out << "pack " << pack << " difficulty summary\n";
    out << "  level enemies heavy% patrols crossings ricochet cover/cell exposed% difficulty\n";
    for (const PackEntry& e : levels) {
        const LevelMetrics& m = e.metrics;
        double share = m.enemies ? 100.0 * m.heavy / m.enemies : 0;
        out << "  " << padded(std::to_string(e.level), 5) << padded(std::to_string(m.enemies), 8)
            << padded(fixed(share, 0), 7) << padded(std::to_string(m.patrols), 8)
            << padded(std::to_string(m.crossings), 10) << padded(std::to_string(m.ricochetLanes), 9)
            << padded(fixed(m.coverPerCell, 2), 11) << padded(fixed(100 * m.exposure, 0), 9)
            << padded(fixed(m.difficulty, 1), 11) << "\n";
    }
    std::size_t n = levels.size();
    // Fewer than three levels would leave a third empty, so such a pack passes without a
    // comparison.
    if (n < 3) {
        return true;
    }
    // Integer division puts the remainder in the later thirds: 10 levels cut at 0, 3, 6 and 10.
    std::size_t cut[] = {0, n / 3, 2 * n / 3, n};
    Means thirds[3];
    bool grows = true;
    for (int k = 0; k < 3; ++k) {
        thirds[k] = means(levels, cut[k], cut[k + 1]);
        out << "  levels " << levels[cut[k]].level << "-" << levels[cut[k + 1] - 1].level << ": mean enemies "
            << fixed(thirds[k].enemies, 1) << ", heavy " << fixed(100 * thirds[k].heavyShare, 0)
            << "%, route exposed " << fixed(100 * thirds[k].exposure, 0) << "%"
            << ", difficulty " << fixed(thirds[k].difficulty, 1) << "\n";
        // Equal means count as not growing, and one failure sticks while the remaining thirds are
        // still printed.
        grows = grows && (k == 0 || thirds[k].difficulty > thirds[k - 1].difficulty);
    }
    out << "  difficulty " << (grows ? "grows" : "DOES NOT GROW") << " through pack " << pack << "\n";
    return grows;
}

}  // namespace level_checker
