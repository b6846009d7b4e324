#include "support/arena_fixture.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/config.h"
#include "combat/tank.h"
#include "levels/level_file.h"

namespace testing_support {

ArenaRig::ArenaRig(app::DevFlags flags) : rig_(flags) {
    rig_.start();
}

world::LevelWorld& ArenaRig::buildLevel(int pack, int level, const world::ArenaFactories& factories) {
    std::optional<levels::LevelDesc> desc = app().game.levels[pack][level].load();
    if (!desc) {
        ADD_FAILURE() << "pack " << pack << " level " << level << " cannot be loaded";
        desc = descFromGrid("", 48, 32);
    }
    return buildDesc(std::move(*desc), factories, pack, level);
}

world::LevelWorld& ArenaRig::buildDesc(levels::LevelDesc desc, const world::ArenaFactories& factories,
                                       int pack, int level) {
    app::App& a = app();
    if (world_) leaveLevel();
    // The level scene's reset.
    a.game.curlevelpack = pack;
    a.game.curlevel = level;
    a.game.ended = false;
    a.game.paused = false;
    a.game.delayingLevelFailed = false;
    a.game.x = 0;
    a.game.y = 0;
    a.level = app::LevelRecord{};
    a.level.lives = app::NUM_LIVES;
    a.level.timeKeeper = std::make_unique<app::TimeKeeper>(engine());
    a.level.timeKeeper->start();
    a.levelScore = app::LevelScoreRecord{};
    a.game.curlevelDesc = std::move(desc);
    if (!engine().physics().isRunning()) engine().physics().resume();

    auto built = std::make_unique<world::LevelWorld>();
    world::LevelWorld* target = built.get();
    engine().scenes().define(ARENA_SCENE, [this, target, factories] {
        auto group = std::make_shared<engine::Group>();
        *target = world::buildLevelWorld(app(), *group, factories, console_);
        return group;
    });
    engine().scenes().gotoScene(ARENA_SCENE, engine::SceneEffect::None);
    world_ = std::move(built);
    return *world_;
}

void ArenaRig::leaveLevel() {
    app::App& a = app();
    engine::Engine& e = engine();
    for (const app::LevelListener& l : a.game.levelListeners) {
        switch (l.kind) {
            case app::ListenerKind::EnterFrame:
                e.removeEnterFrame(l.id);
                break;
            case app::ListenerKind::ScreenTouch:
                e.input().removeScreenTouchListener(l.id);
                break;
            case app::ListenerKind::Key:
                e.input().removeKeyListener(l.id);
                break;
        }
    }
    a.game.levelListeners.clear();
    for (engine::TimerId id : a.game.levelTimers) e.cancelTimer(id);
    a.game.levelTimers.clear();
    for (auto* table : {&a.level.explosionTable, &a.level.barrelExplosionTable}) {
        for (auto& image : *table) {
            if (image) image->removeSelf();
        }
        table->clear();
    }
    if (auto tank = combat::playerTank(a)) {
        if (tank->joystick) tank->joystick->removeSelf();
        if (tank->touchFeedback) tank->touchFeedback->removeSelf();
        tank->joystick.reset();
        tank->touchFeedback.reset();
    }
    e.scenes().gotoScene("menu", engine::SceneEffect::None);
}

levels::LevelDesc descFromGrid(const std::string& diagram, int width, int height, int targetTime) {
    levels::LevelDesc desc;
    desc.diagram = diagram;
    desc.diagramWidth = width;
    desc.diagramHeight = height;
    desc.targetTime = targetTime;
    levels::readGrids(desc);
    return desc;
}

}  // namespace testing_support
