/*
 * Bridges the level builder and the combat layer: each callback repacks the builder's options into
 * combat's own option types and calls the matching constructor function with the captured app and,
 * where needed, the level.
 */
#include "combat/arena_factories.h"

#include "app/app.h"
#include "combat/level_combat.h"
#include "combat/props.h"
#include "combat/tank.h"
#include "combat/tank_ai.h"

namespace combat {

world::ArenaFactories combatFactories(app::App& app, LevelCombat& level) {
    app::App* appPtr = &app;
    LevelCombat* levelPtr = &level;
    world::ArenaFactories f;
    f.newProp = [appPtr, levelPtr](world::PropKind kind, const world::PropOptions& o) {
        const PropOptions options{o.dispGroup, o.x, o.y};
        switch (kind) {
            case world::PropKind::crate:
                return newCrate(*appPtr, options);
            case world::PropKind::tree:
                return newTree(*appPtr, options);
            case world::PropKind::bigTree:
                return newBigTree(*appPtr, options);
            case world::PropKind::rock:
                return newRock(*appPtr, options);
            case world::PropKind::barrel:
                // Barrels and health kits also receive the level; the other props need only the
                // app.
                return newBarrel(*appPtr, *levelPtr, options);
            case world::PropKind::healthKit:
                return newHealthKit(*appPtr, *levelPtr, options);
        }
    };
    f.newPlayer = [appPtr, levelPtr](const world::PlayerOptions& o) {
        newTank(*appPtr, *levelPtr, PlayerTankOptions{o.dispGroup, o.x, o.y});
    };
    f.newEnemy = [appPtr, levelPtr](const world::EnemyOptions& o) {
        EnemyTankOptions options;
        options.dispGroup = o.dispGroup;
        // The waypoints are converted one by one, keeping their order, which is the order the
        // patrol drives them.
        for (const auto& p : o.locs) options.locs.push_back({p.x, p.y});
        options.tankNum = o.tankNum;
        options.tankType = o.tankType;
        auto tank = newTank(*appPtr, *levelPtr, options);
        // The lives are read from the finished tank, so the builder gets what newTank settled on
        // for this type.
        return world::BuiltEnemy{tank, tank->lives};
    };
    return f;
}

}  // namespace combat
