#pragma once
// A physics world with a stage and a camera-moved world group, and small makers for bodies.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/display_object.h"
#include "engine/physics_world.h"

namespace physics_test {

using namespace engine;

/// One delivered event as the receiver saw it.
struct Seen {
    std::string self;
    std::string other;
    std::string what;  ///< "began", "ended" or "post"
    bool operator==(const Seen&) const = default;
};

inline void PrintTo(const Seen& s, std::ostream* os) {
    *os << s.self << "<-" << s.other << ":" << s.what;
}

struct PhysicsRig {
    PhysicsWorld physics{10};
    GroupPtr stage = std::make_shared<Group>();
    GroupPtr world = std::make_shared<Group>();  // moved by the "camera"
    GroupPtr layer = std::make_shared<Group>();  // where the bodies' objects live
    std::vector<Seen> seen;

    PhysicsRig() {
        stage->insert(world);
        world->insert(layer);
        physics.start();
    }

    DisplayPtr object(const std::string& name, float x, float y) {
        auto o = std::make_shared<RectShape>(10, 10);
        o->name = name;
        o->x = x;
        o->y = y;
        layer->insert(o);
        return o;
    }

    static ShapeDef box(float w, float h) {
        ShapeDef s;
        s.kind = ShapeDef::Kind::Box;
        s.width = w;
        s.height = h;
        return s;
    }

    static ShapeDef circle(float r, float bounce = 0) {
        ShapeDef s;
        s.kind = ShapeDef::Kind::Circle;
        s.radius = r;
        s.bounce = bounce;
        s.friction = 0;
        return s;
    }

    BodyPtr addBody(const DisplayPtr& o, BodyType type, std::vector<ShapeDef> shapes, bool bullet = false) {
        BodyDef def;
        def.type = type;
        def.shapes = std::move(shapes);
        def.isBullet = bullet;
        return physics.addBody(o, def);
    }

    /// A static wall box centred on (x, y).
    BodyPtr wall(float x, float y, float w, float h, const std::string& name = "wall") {
        return addBody(object(name, x, y), BodyType::Static, {box(w, h)});
    }

    /// Records every collision and post-collision event `body` receives into `seen`.
    void watch(const BodyPtr& body) {
        body->addCollisionListener([this](const CollisionEvent& e) {
            seen.push_back(
                {e.self->name, e.other->name, e.phase == CollisionPhase::Began ? "began" : "ended"});
        });
        body->addPostCollisionListener([this](const PostCollisionEvent& e) {
            seen.push_back({e.self->name, e.other->name, "post"});
        });
    }

    /// Runs whole frames the way the engine does.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            physics.step(FRAME_MS);
            physics.dispatchEvents();
        }
    }

    std::vector<Seen> seenBy(const std::string& self) const {
        std::vector<Seen> out;
        for (const auto& s : seen)
            if (s.self == self) out.push_back(s);
        return out;
    }
};

}  // namespace physics_test
