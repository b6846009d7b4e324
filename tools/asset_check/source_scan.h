#pragma once

#include <string>
#include <vector>

/// Finds the asset file names that the game's source code spells out.
namespace assets {

/// A quoted file name found in a source file.
struct NamedAsset {
    std::string file;    ///< the literal's text, e.g. "Crate.png"
    std::string source;  ///< the source file it was found in
    int line = 0;        ///< 1-based line of the literal
};

/// The string literals in `text` that end in .png, .jpg, .mp3 or .wav, leaving out names that
/// are built at run time: literals with format placeholders ('{', '%'), fragments that start
/// with '.' or '_' (a stem and a suffix joined by code), and the floor tiles and previews
/// ("pack_..."), which the level-art capture makes. Comments are skipped.
std::vector<NamedAsset> assetLiterals(const std::string& text, const std::string& sourceName);

/// assetLiterals() of every .cpp, .cc, .h and .hpp file under `dir`, in path order.
std::vector<NamedAsset> scanSourceTree(const std::string& dir);

}  // namespace assets
