#pragma once
// Shells, muzzle and impact flashes, and the invisible sight probes with which enemies test whether
// they can see the player.

#include <memory>
#include <optional>
#include <string>

#include "combat/tank_object.h"
#include "engine/display_object.h"
#include "engine/geometry.h"
#include "engine/listener_list.h"
#include "engine/weak_handles.h"

namespace app {
struct App;
}

namespace combat {

/// A shell starts this far ahead of its firer's centre along the firing angle, content pixels, and
/// flies as a circle of this radius.
inline constexpr float SHELL_START_AHEAD = 20;
inline constexpr float SHELL_RADIUS = 3;

/// The player's shell once its one ricochet is spent: it looks cold and dark from then on.
inline constexpr const char* SPENT_PLAYER_SHELL_IMAGE = "bulletGUsed.png";

/// What a tank fires.
struct BulletSpec {
    std::string location;  ///< image file
    float width = 0;       ///< image size, content pixels
    float height = 0;
    bool bounces = false;  ///< may ricochet once
    float speed = 0;       ///< content pixels per second
    int damage = 0;        ///< lives taken from the tank it hits
};

/// A heavy shell: the one that takes more than one life (and never ricochets).
inline bool isHeavy(const BulletSpec& spec) {
    return spec.damage > 1;
}

/// What a display object of the arena is, told by the name the collision handlers match.
enum class ObjectKind { other, playerTank, enemyTank, shell };
ObjectKind objectKind(const engine::DisplayObject& object);

/// A flying shell: an image with a body, in its firer's display group.
struct Bullet : engine::Image {
    Bullet(const BulletSpec& spec) : engine::Image(spec.location, spec.width, spec.height), spec(spec) {}
    BulletSpec spec;                   ///< as fired (the speed it flies at)
    std::string parentTankName;        ///< "tank" or "tankAI"
    std::optional<int> parentTankNum;  ///< the firer's tankNum
    int collided = 0;                  ///< ricochets counted, 0 or 1
    int damage = 0;
    bool bouncing = false;
    engine::Point lastVelocity;          ///< at launch or after the counted ricochet, px/s
    engine::ListenerId frameRule = 0;    ///< the per-frame rule, removed by destroyBullet
    engine::WeakHandles::Ticket handle;  ///< how the per-frame rule finds the shell (app.handles)
    /// Whether the player's tank fired it.
    bool firedByPlayer() const { return parentTankName == "tank"; }
};

/// A sight probe's radius, content pixels.
constexpr float PROBE_RADIUS = 5;

/// A sight probe: an invisible sensor circle flying from an enemy toward the player.
struct TestBullet : engine::Circle {
    TestBullet() : engine::Circle(PROBE_RADIUS) {}
    std::weak_ptr<TankObject> owner;
    int towardPlayer = 1;  ///< the number of the player whose tank the probe was sent toward
    engine::ListenerId frameRule = 0;
    engine::WeakHandles::Ticket handle;  ///< how the per-frame rule finds the probe (app.handles)
};

/// Fires a shell from a tank centred at (x, y), toward `angle` (degrees, 0 up, clockwise), into `group`.
std::shared_ptr<Bullet> newBullet(app::App& app, engine::Group& group, float x, float y, float angle,
                                  const std::string& firerName, std::optional<int> firerNum,
                                  const BulletSpec& spec);
/// The flash a shell leaves where it ends.
inline constexpr const char* BULLET_FLASH_IMAGE = "bulletFire.png";
/// Shows a flash at (x, y) in `group`, scaled by `scale`, fading out over 250 ms.
void bulletExplosion(app::App& app, engine::Group& group, float x, float y, float scale);
/// Launches a sight probe for `owner` from (x, y) toward `angle`.
std::shared_ptr<TestBullet> newTestBullet(app::App& app, engine::Group& group,
                                          const std::shared_ptr<TankObject>& owner, float x, float y,
                                          float angle, int towardPlayer = 1);
/// Removes a shell or probe with its body and per-frame rule; does nothing when already gone.
void destroyBullet(app::App& app, const std::shared_ptr<engine::DisplayObject>& bullet);

}  // namespace combat
