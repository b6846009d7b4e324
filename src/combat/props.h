#pragma once
// The arena's props: crates that tanks push about, trees, big trees and rocks that stand fixed,
// explosive barrels that a shell sets off, and health kits that give the player a life back.

#include "engine/display_object.h"

namespace app {
struct App;
}

namespace combat {

struct LevelCombat;

/// Distance from a barrel's centre to a tank's centre within which its blast destroys the tank,
/// content pixels (inclusive).
inline constexpr double BARREL_BLAST_RADIUS = 55;

/// Where the builder puts a prop: its layer and its centre (the grid cell's centre) in arena pixels.
struct PropOptions {
    engine::Group* dispGroup = nullptr;
    float x = 0;
    float y = 0;
};

/// A barrel (name "barrel"): goes off when a shell touches it, destroying every tank within 55 px.
struct Barrel : engine::Image {
    Barrel() : engine::Image("Barrel.png", 26, 26) {}
    bool exploded = false;
};

/// A health kit (name "healthKit"): the player takes it on contact while below full lives.
struct HealthKit : engine::Image {
    HealthKit() : engine::Image("HealthKit.png", 22, 20) {}
};

/// A pushable 35 × 32 crate (name "crate").
void newCrate(app::App& app, const PropOptions& options);
/// A tree (name "tree"), invisible in play since the floor art shows it; its image in capture mode.
void newTree(app::App& app, const PropOptions& options);
/// A big tree (name "tree"), as newTree but larger.
void newBigTree(app::App& app, const PropOptions& options);
/// A rock (name "rock"), invisible in play; its image in capture mode.
void newRock(app::App& app, const PropOptions& options);
/// An explosive barrel of `level`: its blast reaches `level`'s tanks.
void newBarrel(app::App& app, LevelCombat& level, const PropOptions& options);
/// A health kit of `level`.
void newHealthKit(app::App& app, LevelCombat& level, const PropOptions& options);

}  // namespace combat
