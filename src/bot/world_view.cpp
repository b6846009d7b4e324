/*
 * Copies a running level's live display objects into a plain WorldView that holds no pointers back
 * to them. readWorld first checks that a level, its group and the chosen tank are in play, then
 * fills in the player's state, the living enemies, the props and shells found in the group's
 * layers, and the door leaves. As the values are copies, a view goes stale once the level moves on
 * and has to be read again.
 */
#include "bot/world_view.h"

#include <cmath>
#include <string_view>

#include "app/app.h"
#include "combat/bullet.h"
#include "combat/level_combat.h"
#include "combat/tank.h"
#include "combat/tank_ai.h"

namespace bot {

namespace {

constexpr double DEG = 3.14159265358979323846 / 180.0;

// Every object of the arena is asked about each frame: string views compare their lengths first.
std::optional<PropSeen> propKind(std::string_view name) {
    if (name == "crate") return PropSeen::crate;
    if (name == "tree") return PropSeen::tree;
    if (name == "rock") return PropSeen::rock;
    if (name == "barrel") return PropSeen::barrel;
    if (name == "healthKit") return PropSeen::healthKit;
    return std::nullopt;
}

// Body sizes as they look: a crate fills about 16 px, a barrel 20, the trees and rocks their trunk.
float propRadius(PropSeen kind, const engine::DisplayObject& object) {
    switch (kind) {
        case PropSeen::crate:
            return 11.5f;
        case PropSeen::barrel:
            return 10;
        case PropSeen::healthKit:
            return 6;
        case PropSeen::rock:
            return 12;
        case PropSeen::tree:
            return object.width() > 35 ? 17.0f : 11.0f;
    }
    // Reached only by a value outside the enum; it keeps a result on every path.
    return 10;
}

// Adds nothing when the cast fails: the caller picks shells by name, which does not prove the
// type.
void readShell(const engine::DisplayObject& child, WorldView& view) {
    if (const auto* shell = dynamic_cast<const combat::Bullet*>(&child)) {
        SeenShell seen;
        seen.pos = {shell->x, shell->y};
        seen.mine = shell->firedByPlayer();
        seen.heavy = combat::isHeavy(shell->spec);
        seen.bounced = shell->collided > 0;
        // Rebuilt from heading and fired speed, not asked of the physics body: rotation 90 at
        // speed 200 gives about (200, 0).
        seen.velocity = headingVector(shell->rotation) * shell->spec.speed;
        view.shells.push_back(seen);
    }
}

// The box is centred on the leaf, 9 by 23 px upright. A rotation of 90 or -90 swaps the sides to
// 23 by 9, while 180 folds back to 0 and stays upright.
Box leafBox(const engine::DisplayObject& leaf) {
    const bool across = std::fmod(std::fabs(leaf.rotation), 180.0f) > 45.0f;
    const float hw = across ? 11.5f : 4.5f, hh = across ? 4.5f : 11.5f;
    return {leaf.x - hw, leaf.y - hh, leaf.x + hw, leaf.y + hh};
}

}  // namespace

// The cosine is negated because y grows downwards: 0 gives (0, -1) and 90 gives (1, 0).
Vec headingVector(double degrees) {
    return {static_cast<float>(std::sin(degrees * DEG)), static_cast<float>(-std::cos(degrees * DEG))};
}

// Inverse of headingVector. atan2 yields -180 to 180, so a leftward (-1, 0) comes out as -90 and
// is shifted to 270.
double headingOf(Vec v) {
    double h = std::atan2(v.x, -v.y) / DEG;
    if (h < 0) h += 360;
    return h;
}

std::vector<Box> wallBoxes(const world::LevelPlan& plan) {
    std::vector<Box> boxes;
    boxes.reserve(plan.wallPieces.size());
    for (const auto& piece : plan.wallPieces)
        boxes.push_back({piece.left, piece.top, piece.left + piece.width, piece.top + piece.height});
    return boxes;
}

WorldView readWorld(const app::App& app, const combat::LevelCombat* level, int tankNumber) {
    WorldView view;
    const auto& game = app.game;
    // Each early return hands back the default view, whose inLevel is false.
    if (!level) return view;
    const world::LevelWorld& world = level->world;
    if (!world.localGroup || world.localGroup->isRemoved()) return view;
    const auto& player = tankNumber == 2 ? level->partner : level->player;
    if (!player || player->isRemoved() || player->destroyed) return view;
    // The roles swap with the tank number, so the partner is whichever tank is not being read.
    const auto& other = tankNumber == 2 ? level->player : level->partner;
    if (other && !other->isRemoved() && !other->destroyed) view.partner = Vec{other->x, other->y};
    view.inLevel = true;
    view.paused = game.paused;
    view.ended = game.ended;
    view.levelWidth = world.plan.levelWidth;
    view.levelHeight = world.plan.levelHeight;
    view.camera = {game.x, game.y};
    view.player = {player->x, player->y};
    view.playerHeading = player->rotation;
    view.lives = tankNumber == 2 ? player->lives : app.level.lives;
    view.clockMs = app.engine.now();
    view.exitOpen = app.level.allEnemiesKilled && !game.paused;

    const auto& enemies = level->enemies;
    view.enemies.reserve(enemies.size());
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        const combat::EnemyTank* tank = enemies[i].get();
        // Skipped tanks leave gaps, so e.index can differ from the place in view.enemies: with
        // enemy 0 destroyed, view.enemies[0].index is 1 or more.
        if (!tank || tank->destroyed || tank->isRemoved()) continue;
        SeenEnemy e;
        e.index = static_cast<int>(i);
        e.pos = {tank->x, tank->y};
        e.heading = tank->rotation;
        e.tankType = tank->settings.type;
        e.lives = tank->lives;
        e.heavy = tank->settings.type >= 3;
        e.patrols = tank->settings.patrols;
        e.stopped = tank->stopMoving;
        e.shellSpeed = combat::firedShell(app, *tank).speed;
        if (e.patrols) {
            for (const auto& loc : tank->locs) e.route.push_back({loc.x, loc.y});
            // targetIndex counts from 1 and route from 0, so target 1 becomes route[0].
            e.routeTarget = tank->targetIndex - 1;
        }
        view.enemies.push_back(e);
    }

    for (const auto& layer : world.localGroup->children()) {
        const auto* group = dynamic_cast<const engine::Group*>(layer.get());
        if (!group) continue;
        // One walk over a layer finds both its props and its shells, each list in the layer's order.
        for (const auto& child : group->children()) {
            if (child->isRemoved()) continue;
            if (auto kind = propKind(child->name))
                view.props.push_back({*kind, {child->x, child->y}, propRadius(*kind, *child)});
            else if (combat::objectKind(*child) == combat::ObjectKind::shell)
                readShell(*child, view);
        }
    }
    // A null or removed leaf is left out, so the list may hold fewer than two boxes.
    for (const auto& leaf : {world.door.top, world.door.bottom})
        if (leaf && !leaf->isRemoved()) view.doorLeaves.push_back(leafBox(*leaf));
    return view;
}

}  // namespace bot
