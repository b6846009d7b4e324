#pragma once
// The overlays that tell the four enemy kinds apart by shape as well as by colour: sandbags over a
// sentry's tracks or chevron treads on a patroller's, and one armour plate on the engine deck for
// each life left. Each is one image the size of the hull image, laid over the hull at the hull's
// place and under the turret; a tank holds one for each number of lives it can have and shows the
// one for its lives left. Plain data, so that the art tools read the same table.

namespace combat {

/// An overlay image and its size in content pixels (the hull image's).
struct MarkImage {
    const char* file = "";
    float w = 0;
    float h = 0;
};

/// Lives of the toughest enemy kind.
inline constexpr int MAX_ENEMY_LIVES = 2;

/// What an enemy type wears over its hull.
struct EnemyMarks {
    /// The overlay for 1, 2 … lives left (entry 0 for one life); "" past the type's own lives.
    MarkImage byLives[MAX_ENEMY_LIVES];
};

inline constexpr EnemyMarks ENEMY_MARKS[4] = {
    {{{"markSentryE1.png", 30, 30}, {}}},
    {{{"markPatrolE1.png", 30, 30}, {}}},
    {{{"markSentryE2a.png", 31, 33}, {"markSentryE2.png", 31, 33}}},
    {{{"markPatrolE2a.png", 31, 33}, {"markPatrolE2.png", 31, 33}}},
};

/// The marks of `tankType` 1..4; any other value gives type 1's, as the enemy's own settings do.
constexpr const EnemyMarks& enemyMarksOf(int tankType) {
    return tankType >= 1 && tankType <= 4 ? ENEMY_MARKS[tankType - 1] : ENEMY_MARKS[0];
}

}  // namespace combat
