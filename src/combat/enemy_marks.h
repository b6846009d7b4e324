#pragma once
// The overlays that tell the four enemy kinds apart by shape as well as by colour: sandbags over a
// sentry's tracks or chevron treads on a patroller's, and one armour plate on the engine deck for
// each life left. Each is an image the size of the hull image, laid over the hull at the hull's
// place and under the turret. Plain data, so that the art tools read the same table.

namespace combat {

/// An overlay image and its size in content pixels (the hull image's).
struct MarkImage {
    const char* file = "";
    float w = 0;
    float h = 0;
};

/// Plates a tank can carry: one for each life of the heaviest kind.
inline constexpr int MAX_PLATES = 2;

/// What an enemy type wears over its hull, bottom to top.
struct EnemyMarks {
    MarkImage tracks;              ///< the sentry's or the patroller's mark
    MarkImage plates[MAX_PLATES];  ///< plate i shows while the tank has more than i lives; "" none
};

inline constexpr EnemyMarks ENEMY_MARKS[4] = {
    {{"markSentryE1.png", 30, 30}, {{"markPlateE1.png", 30, 30}, {}}},
    {{"markPatrolE1.png", 30, 30}, {{"markPlateE1.png", 30, 30}, {}}},
    {{"markSentryE2.png", 31, 33}, {{"markPlateE2a.png", 31, 33}, {"markPlateE2b.png", 31, 33}}},
    {{"markPatrolE2.png", 31, 33}, {{"markPlateE2a.png", 31, 33}, {"markPlateE2b.png", 31, 33}}},
};

/// The marks of `tankType` 1..4; any other value gives type 1's, as the enemy's own settings do.
constexpr const EnemyMarks& enemyMarksOf(int tankType) {
    return tankType >= 1 && tankType <= 4 ? ENEMY_MARKS[tankType - 1] : ENEMY_MARKS[0];
}

}  // namespace combat
