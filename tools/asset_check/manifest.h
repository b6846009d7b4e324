#pragma once

#include <optional>
#include <string>
#include <vector>

/// The list of every image and sound the game loads (assets/manifest.tsv).
namespace assets {

/// One file of the manifest. Images have a size in content pixels; sounds have width 0.
struct ManifestRow {
    std::string file;  ///< path relative to the asset folder, e.g. "LevelCreate/Wall_1_1.png"
    int width = 0;     ///< content pixels; the 1x file has exactly this many pixels across
    int height = 0;
    std::string what;  ///< what the file shows or sounds like
    bool isImage() const { return width > 0; }
};

/// Reads a manifest: tab-separated file, width, height, description; '#' lines are comments.
/// Returns nothing, after one console line, when the file cannot be read or a row is malformed.
std::optional<std::vector<ManifestRow>> readManifest(const std::string& path);

/// The double-resolution twin of an image: "a/b.png" gives "a/b_2x.png".
std::string twinName(const std::string& file);

}  // namespace assets
