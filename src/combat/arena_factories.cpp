#include "combat/arena_factories.h"

#include "app/app.h"
#include "combat/props.h"
#include "combat/tank.h"
#include "combat/tank_ai.h"

namespace combat {

world::ArenaFactories combatFactories(app::App& app) {
    app::App* appPtr = &app;
    world::ArenaFactories f;
    f.newProp = [appPtr](world::PropKind kind, const world::PropOptions& o) {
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
                return newBarrel(*appPtr, options);
            case world::PropKind::healthKit:
                return newHealthKit(*appPtr, options);
        }
    };
    f.newPlayer = [appPtr](const world::PlayerOptions& o) -> engine::DisplayPtr {
        return newTank(*appPtr, PlayerTankOptions{o.dispGroup, o.x, o.y});
    };
    f.newEnemy = [appPtr](const world::EnemyOptions& o) {
        EnemyTankOptions options;
        options.dispGroup = o.dispGroup;
        for (const auto& p : o.locs) options.locs.push_back({p.x, p.y});
        options.tankNum = o.tankNum;
        options.tankType = o.tankType;
        auto tank = newTank(*appPtr, options);
        return world::BuiltEnemy{tank, tank->lives};
    };
    return f;
}

}  // namespace combat
