/*
 * Makes simple display objects with physics bodies for tests. The shape helpers fill a ShapeDef,
 * and the two object makers place and name an object in the group before giving it a body.
 */
#include "support/stand_ins.h"

#include "app/app.h"

namespace testing_support {

engine::ShapeDef boxShape(float w, float h, bool sensor, float density) {
    engine::ShapeDef s;
    s.kind = engine::ShapeDef::Kind::Box;
    s.width = w;
    s.height = h;
    s.isSensor = sensor;
    s.density = density;
    return s;
}

engine::ShapeDef circleShape(float r, bool sensor, float density) {
    engine::ShapeDef s;
    s.kind = engine::ShapeDef::Kind::Circle;
    s.radius = r;
    s.isSensor = sensor;
    s.density = density;
    return s;
}

std::shared_ptr<combat::TankObject> standInTank(app::App& app, engine::Group& group, const std::string& name,
                                                float x, float y, std::optional<int> tankNum) {
    auto tank = std::make_shared<combat::TankObject>();
    group.insert(tank);
    tank->x = x;
    tank->y = y;
    tank->name = name;
    tank->tankNum = tankNum;
    tank->lives = 1;
    engine::BodyDef def;
    def.type = engine::BodyType::Dynamic;
    engine::ShapeDef hull = boxShape(24, 25);
    hull.friction = 1;
    // Friction and bounce have to be set before the push, which stores a copy of the hull.
    hull.bounce = 0.2f;
    def.shapes.push_back(hull);
    // Damping drains linear and turning speed over time, so a pushed tank slows down with no force
    // from the test.
    def.linearDamping = 5;
    def.angularDamping = 5;
    app.engine.physics().addBody(tank, def);
    return tank;
}

engine::DisplayPtr standInBody(app::App& app, engine::Group& group, const std::string& name, float x, float y,
                               engine::BodyType type, const engine::ShapeDef& shape) {
    auto object = app.engine.newRect(&group, 10, 10);
    // Hides the rectangle, whose 10 × 10 size is only its drawn size; what collides is the shape
    // passed in.
    object->alpha = 0;
    object->x = x;
    object->y = y;
    object->name = name;
    engine::BodyDef def;
    def.type = type;
    def.shapes.push_back(shape);
    app.engine.physics().addBody(object, def);
    return object;
}

}  // namespace testing_support
