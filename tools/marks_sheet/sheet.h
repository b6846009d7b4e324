#pragma once
// The enemies and the player's shells as a player sees them, put together from the generated images
// the way the game lays them (hull, marks, turret pointing ahead) over flat sand, in greyscale: what
// is left to tell them apart for a player who cannot tell the colours apart.

#include <optional>
#include <string>
#include <vector>

namespace marks_sheet {

/// Greyscale pixels (Rec. 601 luma, 0..255), row by row.
struct Grey {
    int w = 0, h = 0;
    std::vector<double> luma;
};

/// One look of the sheet.
struct Look {
    std::string name;  ///< e.g. "light sentry"
    int tankType = 0;  ///< 1..4 for an enemy, 0 for a shell
    int lives = 0;     ///< the enemy's lives left (its plates)
    std::string shellFile;
};

/// The four enemy kinds at full lives.
std::vector<Look> enemyLooks();
/// A heavy sentry after its first hit (one plate gone).
Look hitHeavyLook();
/// The player's shell fresh and after its ricochet.
std::vector<Look> shellLooks();

/// The look drawn at `scale` (1 or 2) from the images in `assetDir`, centred in a cell big enough
/// for the heaviest tank (36 × 48 content pixels), or a shell's own 5 × 13; nullopt with one
/// console line when an image cannot be read.
std::optional<Grey> draw(const std::string& assetDir, const Look& look, int scale);

/// Mean absolute difference of two greyscale pictures of one size, in luma steps (0..255).
double meanAbsDifference(const Grey& a, const Grey& b);

}  // namespace marks_sheet
