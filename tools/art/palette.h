#pragma once

#include "color.h"

/// The one palette every image draws from, so the set reads as the work of one hand:
/// warm sand and stone, a dark brown ink for outlines, the game's gold for text and trim,
/// and three tank liveries chosen to be told apart at a glance.
namespace art::palette {

inline constexpr Color kInk = rgb(38, 27, 17);           ///< outlines and deepest shadows
inline constexpr Color kShadow = rgb(60, 36, 14, 0.45);  ///< cast shadows on the sand
inline constexpr Color kGold = rgb(255, 217, 0);         ///< the game's text colour
inline constexpr Color kGoldDeep = rgb(196, 140, 20);
inline constexpr Color kGoldPale = rgb(255, 240, 150);

inline constexpr Color kSandLight = rgb(238, 210, 155);
inline constexpr Color kSand = rgb(218, 182, 122);
inline constexpr Color kSandDark = rgb(172, 130, 80);
inline constexpr Color kClay = rgb(190, 108, 62);
inline constexpr Color kClayDark = rgb(120, 62, 34);

inline constexpr Color kStone = rgb(214, 202, 178);
inline constexpr Color kStoneDark = rgb(150, 132, 106);
inline constexpr Color kMortar = rgb(96, 74, 52);

inline constexpr Color kLeather = rgb(92, 60, 34);  ///< UI panels
inline constexpr Color kLeatherDark = rgb(54, 34, 18);
inline constexpr Color kKhaki = rgb(120, 116, 62);  ///< UI buttons
inline constexpr Color kKhakiDark = rgb(74, 70, 34);
inline constexpr Color kSky = rgb(248, 196, 110);
inline constexpr Color kSkyHigh = rgb(128, 74, 78);

inline constexpr Color kRed = rgb(206, 42, 30);
inline constexpr Color kHazard = rgb(250, 196, 20);

/// A tank livery: body, its dark and light tones, and a marking colour.
struct Livery {
    Color body, dark, light, mark;
};
inline constexpr Livery kPlayer{rgb(108, 132, 50), rgb(58, 76, 24), rgb(160, 184, 86), rgb(255, 217, 0)};
/// Player 2: purple, far from the olive player and from both enemies' reds and grey blues.
inline constexpr Livery kPartner{rgb(150, 72, 160), rgb(82, 34, 92), rgb(204, 130, 212), rgb(255, 217, 0)};
inline constexpr Livery kLightEnemy{rgb(196, 92, 56), rgb(124, 48, 28), rgb(234, 146, 100),
                                    rgb(250, 232, 200)};
inline constexpr Livery kHeavyEnemy{rgb(74, 90, 114), rgb(40, 48, 64), rgb(124, 142, 168), rgb(214, 60, 44)};

}  // namespace art::palette
