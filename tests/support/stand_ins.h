#pragma once
// Plain named objects with real bodies, standing in for tanks and props in tests of the modules that
// meet them (shells, probes, door, camera): what those modules read of the other object is its name,
// its body and, for tanks, the fields of combat::TankObject.

#include <memory>
#include <optional>
#include <string>

#include "combat/tank_object.h"
#include "engine/physics_world.h"

namespace app {
struct App;
}

namespace testing_support {

/// A box shape of `w` × `h` content pixels centred on the body.
engine::ShapeDef boxShape(float w, float h, bool sensor = false, float density = 1);
/// A circle shape of radius `r` centred on the body.
engine::ShapeDef circleShape(float r, bool sensor = false, float density = 1);

/// A tank: a TankObject named `name` ("tank" or "tankAI") at (x, y) in `group` with a dynamic 24 × 25 box
/// body and no collision handling of its own.
std::shared_ptr<combat::TankObject> standInTank(app::App& app, engine::Group& group, const std::string& name,
                                                float x, float y, std::optional<int> tankNum = std::nullopt);

/// Any named object: an invisible 10 × 10 rectangle at (x, y) in `group` with one body of `shape`.
engine::DisplayPtr standInBody(app::App& app, engine::Group& group, const std::string& name, float x, float y,
                               engine::BodyType type, const engine::ShapeDef& shape);

}  // namespace testing_support
