#pragma once
// The 2D rigid-body world (Box2D underneath): zero gravity by default, 10 content pixels per metre.
// A body belongs to a display object; the two stay in sync (code may move or rotate the object
// directly and the body follows). Collision and post-collision events are queued during the step
// and dispatched after it, in the order Box2D reported them, to both objects; objects removed
// meanwhile are skipped. Removing a display object removes its body, never inside a Box2D callback.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/display_object.h"
#include "engine/geometry.h"
#include "engine/listener_list.h"

namespace engine {

enum class BodyType { Static, Kinematic, Dynamic };

/// One shape of a body, in content pixels relative to the body's position, unrotated.
struct ShapeDef {
    enum class Kind { Box, Polygon, Circle };
    Kind kind = Kind::Box;
    float width = 0;           ///< Box
    float height = 0;          ///< Box
    Point center{0, 0};        ///< Box and Circle: offset of the shape's centre
    float angle = 0;           ///< Box: rotation in degrees, clockwise
    std::vector<Point> points; ///< Polygon: convex, at most 8 vertices, in any winding
    float radius = 0;          ///< Circle
    float density = 1;
    float friction = 0.3f;
    float bounce = 0;
    bool isSensor = false;
    std::uint16_t categoryBits = 0x0001;
    std::uint16_t maskBits = 0xFFFF;
    std::int16_t groupIndex = 0;
};

struct BodyDef {
    BodyType type = BodyType::Dynamic;
    std::vector<ShapeDef> shapes;
    bool isBullet = false;          ///< continuous collision against other moving bodies
    bool isFixedRotation = false;
    bool isSleepingAllowed = true;
    float linearDamping = 0;
    float angularDamping = 0;
};

enum class CollisionPhase { Began, Ended };

/// Delivered to each of the two objects; `self` is the receiver.
struct CollisionEvent {
    CollisionPhase phase = CollisionPhase::Began;
    DisplayPtr self;
    DisplayPtr other;
    int selfShape = 0;   ///< index of the receiver's shape in its BodyDef
    int otherShape = 0;
};

/// After the contact was resolved (the receiver already shows its rebound velocity).
struct PostCollisionEvent {
    DisplayPtr self;
    DisplayPtr other;
    float normalImpulse = 0;   ///< largest normal impulse of the contact points, in Box2D units
    float tangentImpulse = 0;
};

class PhysicsWorld;

/// A handle on one body. Valid while its display object is not removed.
class Body {
public:
    DisplayObject* object() const { return object_; }
    bool isGone() const { return gone_; }

    /// Velocity in content pixels per second.
    void setLinearVelocity(float vx, float vy);
    Point linearVelocity() const;
    /// Angular velocity in degrees per second, clockwise.
    void setAngularVelocity(float degPerSecond);
    float angularVelocity() const;
    void applyLinearImpulse(Point impulse, Point worldPoint);
    void setAwake(bool awake);
    bool isAwake() const;
    /// Enables or disables taking part in the simulation.
    void setActive(bool active);
    bool isActive() const;
    void setBullet(bool bullet);
    BodyType type() const { return type_; }
    /// Mass in kilograms (Box2D units).
    float mass() const;

    ListenerId addCollisionListener(std::function<void(const CollisionEvent&)> fn) { return collision_.add(std::move(fn)); }
    ListenerId addPostCollisionListener(std::function<void(const PostCollisionEvent&)> fn) { return postCollision_.add(std::move(fn)); }
    void removeCollisionListener(ListenerId id) { collision_.remove(id); }
    void removePostCollisionListener(ListenerId id) { postCollision_.remove(id); }

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldAccess;
    PhysicsWorld* world_ = nullptr;
    void* b2body_ = nullptr;  // b2Body*, kept opaque so game code never sees Box2D
    DisplayObject* object_ = nullptr;
    BodyType type_ = BodyType::Dynamic;
    bool gone_ = false;
    // Last pose written to or read from the display object, to notice code that moved it.
    float syncedX_ = 0, syncedY_ = 0, syncedRotation_ = 0;
    ListenerList<void(const CollisionEvent&)> collision_;
    ListenerList<void(const PostCollisionEvent&)> postCollision_;
};

using BodyPtr = std::shared_ptr<Body>;

class PhysicsWorld {
public:
    explicit PhysicsWorld(float pixelsPerMetre = 10);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Adds a body to `object` at its current content position and rotation. The body is removed
    /// when the object is removed. The object must be on the stage or in a group of it.
    BodyPtr addBody(const DisplayPtr& object, const BodyDef& def);
    /// The body of an object, or null.
    BodyPtr bodyOf(const DisplayObject* object) const;
    /// Removes the object's body now, or right after the step when called during one.
    void removeBody(const DisplayObject* object);

    void setGravity(float gx, float gy);
    float pixelsPerMetre() const { return scale_; }
    void start();
    void pause();
    void resume();
    bool isRunning() const;
    /// Sub-steps per frame: Box2D moves a body at most 2 m per step, so fast bodies need several.
    void setSubsteps(int n);
    int substeps() const;

    /// Advances the simulation by `ms` (in sub-steps) unless paused; queues contact events.
    void step(double ms);
    /// Dispatches the events queued by the last step, then applies deferred removals.
    void dispatchEvents();

    /// Outlines of every shape in content coordinates, for the debug view.
    std::vector<std::vector<Point>> debugOutlines() const;
    bool drawOutlines = false;

    std::size_t bodyCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    float scale_;
};

}  // namespace engine
