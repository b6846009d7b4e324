/*
 * Reads a tab-separated asset list into rows and derives the names of double-size twins.
 * readManifest passes both size fields of a row through parseSize and gives up at the first bad
 * row, so a caller gets the whole list or nothing.
 */
#include "manifest.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace assets {

namespace {

// An empty field counts as 0; a sign, space or other non-digit fails. Testing the limit after each
// digit keeps value at 1000009 or less, so it cannot overflow.
std::optional<int> parseSize(const std::string& field) {
    if (field.empty()) return 0;
    int value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > 100000) return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::vector<ManifestRow>> readManifest(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "ERROR: cannot read the asset manifest %s\n", path.c_str());
        return std::nullopt;
    }
    std::vector<ManifestRow> rows;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream ss(line);
        std::string field;
        while (std::getline(ss, field, '\t')) fields.push_back(field);
        if (fields.size() < 3) {
            std::fprintf(stderr, "ERROR: %s:%d: expected file, width, height\n", path.c_str(), number);
            return std::nullopt;
        }
        auto w = parseSize(fields[1]);
        auto h = parseSize(fields[2]);
        // Width and height must be both zero or both set: 0 and 0 passes, 64 and 0 does not.
        if (!w || !h || fields[0].empty() || (*w == 0) != (*h == 0)) {
            std::fprintf(stderr, "ERROR: %s:%d: bad row \"%s\"\n", path.c_str(), number, line.c_str());
            return std::nullopt;
        }
        rows.push_back({fields[0], *w, *h, fields.size() > 3 ? fields[3] : ""});
    }
    return rows;
}

// Only the last dot counts, so "a.b.png" gives "a.b_2x.png".
std::string twinName(const std::string& file) {
    auto dot = file.rfind('.');
    if (dot == std::string::npos) return file + "_2x";
    return file.substr(0, dot) + "_2x" + file.substr(dot);
}

}  // namespace assets
