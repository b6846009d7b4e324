/*
 * Builds the arena's props as display objects with physics bodies and handles what happens when
 * barrels and health kits are touched. Every prop goes through place, which positions it, inserts
 * it in its layer and adds its body. Crates, trees and rocks need nothing more, while barrels and
 * kits also get a collision listener. A shell that meets a barrel leads through onBarrelCollision
 * to blast, which destroys the tanks in range through destroyTank, whatever lives they have left.
 * A kit works on the lives counter that livesOf returns.
 */
#include "combat/props.h"

#include <memory>
#include <vector>

#include "app/app.h"
#include "app/sound.h"
#include "combat/bullet.h"
#include "combat/explosion.h"
#include "combat/level_combat.h"
#include "combat/tank.h"
#include "combat/tank_ai.h"
#include "engine/geometry.h"

namespace combat {

namespace {

engine::ShapeDef circleShape(float radius, float density, float friction) {
    engine::ShapeDef s;
    s.kind = engine::ShapeDef::Kind::Circle;
    s.radius = radius;
    s.density = density;
    s.friction = friction;
    s.bounce = 0;
    return s;
}

// Takes half sizes, so 8 and 8 make a body of 16 × 16 around the prop's centre.
engine::ShapeDef squareShape(float halfW, float halfH, float density, float friction) {
    engine::ShapeDef s;
    s.kind = engine::ShapeDef::Kind::Polygon;
    s.points = {{-halfW, -halfH}, {halfW, -halfH}, {halfW, halfH}, {-halfW, halfH}};
    s.density = density;
    s.friction = friction;
    s.bounce = 0;
    return s;
}

engine::BodyPtr place(app::App& app, const engine::DisplayPtr& prop, const PropOptions& options,
                      const char* name, engine::BodyType type, engine::ShapeDef shape, float damping = 0) {
    prop->x = options.x;
    prop->y = options.y;
    prop->name = name;
    if (options.dispGroup) options.dispGroup->insert(prop);
    engine::BodyDef def;
    def.type = type;
    def.shapes = {std::move(shape)};
    def.linearDamping = damping;
    def.angularDamping = damping;
    return app.engine.physics().addBody(prop, def);
}

// Trees and rocks are painted into the floor art; in play they are invisible bodies, and only the
// capture mode, which paints that art, and a custom level, which has none, show their images.
engine::DisplayPtr standingProp(app::App& app, const char* image, float w, float h) {
    if (app.flags.FLAG_DRAW_LEVEL || app.game.customLevel)
        return std::make_shared<engine::Image>(image, w, h);
    auto rect = std::make_shared<engine::RectShape>(w, h);
    rect->alpha = 0;
    return rect;
}

// The blast is measured from `centre`, where the barrel stood when the shell struck it.
bool inBlast(const engine::DisplayObject& tank, engine::Point centre) {
    // Distances run between centres and the limit counts as inside: a tank exactly 55 px away is
    // destroyed, whatever part of its hull is nearer.
    return engine::absDistance(tank, centre) <= BARREL_BLAST_RADIUS;
}

void blast(app::App& app, LevelCombat& level, engine::Point centre, engine::Group& layer) {
    // Both tanks are judged before either goes, so the second is not taken for the last one left.
    std::vector<std::shared_ptr<PlayerTank>> caught;
    for (const auto& tank : {level.player, level.partner})
        if (isInPlay(tank) && inBlast(*tank, centre)) caught.push_back(tank);
    for (const auto& tank : caught) {
        destroyTank(app, level, *tank, layer);
        // The blast kills outright, and destroyTank leaves the lives as they are. They are set to
        // 0 here, before the hook, so that the display is told after the change.
        livesOf(app, *tank) = 0;
        callHook(level.hooks.livesChanged);
    }
    // Copy: a kill may change what the level holds.
    const std::vector<std::shared_ptr<EnemyTank>> enemies = level.enemies;
    // Taking the smaller of the two counts keeps the index within the copied list.
    const int count = std::min<int>(app.level.numEnemiesTotal, static_cast<int>(enemies.size()));
    for (int i = 0; i < count; ++i) {
        const auto& enemy = enemies[static_cast<std::size_t>(i)];
        // Destroyed enemies stay in the list, so they have to be passed over here.
        if (!enemy || enemy->destroyed || enemy->isRemoved()) continue;
        if (!inBlast(*enemy, centre)) continue;
        destroyTank(app, level, *enemy, layer);
        enemy->lives = 0;
    }
}

void onBarrelCollision(app::App& app, LevelCombat& level, Barrel& barrel, const engine::CollisionEvent& e) {
    if (barrel.exploded || barrel.isRemoved() || !e.other || e.other->name != "bullet") return;
    // Set before anything else happens, so that a second shell touching the barrel cannot set it
    // off again.
    barrel.exploded = true;
    destroyBullet(app, e.other);
    // Read before the barrel is removed, since the explosion and the tanks' own explosions are
    // placed in this layer.
    engine::Group* layer = barrel.parent();
    if (layer) {
        newBarrelExplosion(app, *layer, barrel.x, barrel.y, 1);
        app::playSfx(app, app.audio.barrelExplosionSfx);
        // Contact events come after the frame's sub-steps, by when the shell has nudged the barrel on.
        blast(app, level, e.selfAt, *layer);
    }
    barrel.removeSelf();
}

void onHealthKitCollision(app::App& app, LevelCombat& level, HealthKit& kit,
                          const engine::CollisionEvent& e) {
    if (kit.isRemoved() || !e.other || e.other->name != "tank") return;
    auto tank = std::dynamic_pointer_cast<PlayerTank>(e.other);
    if (!tank) return;
    // A reference, so the increase below reaches the real counter, whether the level or the tank
    // holds it.
    int& lives = livesOf(app, *tank);
    // At full lives the kit is left where it is and can still be taken on a later contact.
    if (lives >= app::NUM_LIVES) return;
    lives += 1;
    callHook(level.hooks.livesChanged);
    kit.removeSelf();
}

}  // namespace

void newCrate(app::App& app, const PropOptions& options) {
    // The body is 16 × 16 under a 35 × 32 image, so a tank overlaps the picture's rim before it
    // pushes. The damping of 8, against the barrel's 0.9, brings a pushed crate to rest much
    // sooner.
    place(app, std::make_shared<engine::Image>("Crate.png", 35, 32), options, "crate",
          engine::BodyType::Dynamic, squareShape(8, 8, 5, 20), 8);
}

void newTree(app::App& app, const PropOptions& options) {
    place(app, standingProp(app, "Tree.png", 30, 30), options, "tree", engine::BodyType::Static,
          circleShape(11, 20, 20));
}

void newBigTree(app::App& app, const PropOptions& options) {
    place(app, standingProp(app, "TreeBig.png", 43, 43), options, "tree", engine::BodyType::Static,
          circleShape(17, 20, 20));
}

void newRock(app::App& app, const PropOptions& options) {
    place(app, standingProp(app, "Rock.png", 36, 31), options, "rock", engine::BodyType::Static,
          circleShape(12, 20, 20));
}

void newBarrel(app::App& app, LevelCombat& level, const PropOptions& options) {
    auto barrel = std::make_shared<Barrel>();
    auto body =
        place(app, barrel, options, "barrel", engine::BodyType::Dynamic, circleShape(10, 20, 20), 0.9f);
    if (!body) return;
    app::App* appPtr = &app;
    LevelCombat* levelPtr = &level;
    // Held weakly, because the listener belongs to the barrel's own body and must not keep the
    // barrel alive.
    std::weak_ptr<Barrel> weak = barrel;
    body->addCollisionListener([appPtr, levelPtr, weak](const engine::CollisionEvent& e) {
        if (auto self = weak.lock()) onBarrelCollision(*appPtr, *levelPtr, *self, e);
    });
}

void newHealthKit(app::App& app, LevelCombat& level, const PropOptions& options) {
    auto kit = std::make_shared<HealthKit>();
    engine::ShapeDef shape = squareShape(6, 5, 20, 20);
    // A sensor reports contact without blocking, so a tank drives across the kit instead of
    // bumping into it.
    shape.isSensor = true;
    auto body = place(app, kit, options, "healthKit", engine::BodyType::Static, shape);
    if (!body) return;
    app::App* appPtr = &app;
    LevelCombat* levelPtr = &level;
    std::weak_ptr<HealthKit> weak = kit;
    body->addCollisionListener([appPtr, levelPtr, weak](const engine::CollisionEvent& e) {
        if (auto self = weak.lock()) onHealthKitCollision(*appPtr, *levelPtr, *self, e);
    });
}

}  // namespace combat
