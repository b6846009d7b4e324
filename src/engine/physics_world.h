#pragma once
// The 2D rigid-body world (Box2D underneath): zero gravity by default, 10 content pixels per metre.
// A body belongs to a display object; the two stay in sync (code may move or rotate the object
// directly and the body follows). Collision and post-collision events are queued during the step
// and dispatched after it, in the order Box2D reported them, to both objects; objects removed
// meanwhile are skipped. Removing a display object removes its body, never inside a Box2D callback.
//
// Frame of reference: a body's pose is its object's (x, y, rotation) in the object's PARENT group,
// not in content coordinates, so a camera that moves a world group never looks like motion to the
// simulation. All objects with bodies are expected to sit in groups that are not moved, rotated or
// scaled relative to each other (the game keeps them in sub-layers of one world group). Box2D's axes
// are the parent's axes (y down), so a positive Box2D angle is a clockwise rotation on screen:
// Box2D angle in radians = rotation in degrees × π / 180.
//
// A position, angle, velocity, impulse or shape size that is not a finite number is refused (the body
// is not made, the value not applied, a moved object put back on its body) and the first refusal of
// a run prints one console line: Box2D would assert, or spread the NaN through the world.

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
    float width = 0;            ///< Box
    float height = 0;           ///< Box
    Point center{0, 0};         ///< Box and Circle: offset of the shape's centre
    float angle = 0;            ///< Box: rotation in degrees, clockwise
    std::vector<Point> points;  ///< Polygon: convex, at most 8 vertices, in any winding
    float radius = 0;           ///< Circle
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
    bool isBullet = false;  ///< continuous collision against other moving bodies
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
    int selfShape = 0;  ///< index of the receiver's shape in its BodyDef
    int otherShape = 0;
    /// Where the receiver stood when the contact began or ended, in its parent's frame (content
    /// pixels): the events come after the whole step, whose later sub-steps may have moved it on.
    Point selfAt{0, 0};
};

/// After the contact was resolved (the receiver already shows its rebound velocity). Only contacts
/// that pushed the bodies apart (normal impulse above 0) are reported; a contact that keeps pushing
/// is reported once per sub-step. Sensor contacts have none.
struct PostCollisionEvent {
    DisplayPtr self;
    DisplayPtr other;
    float normalImpulse = 0;  ///< largest normal impulse of the contact points, in Box2D units
    float tangentImpulse = 0;
};

class PhysicsWorld;

/// A handle on one body. Live while its display object is not removed and the world exists; after
/// that `isGone()` is true, setters do nothing, getters return 0 and `object()` is null.
class Body : public std::enable_shared_from_this<Body> {
  public:
    DisplayObject* object() const { return object_; }
    bool isGone() const { return gone_; }

    /// Velocity in content pixels per second.
    void setLinearVelocity(float vx, float vy);
    Point linearVelocity() const;
    /// Angular velocity in degrees per second, clockwise.
    void setAngularVelocity(float degPerSecond);
    float angularVelocity() const;
    /// Impulse in Box2D units (kg·m/s) applied at a point in the parent frame's content pixels.
    void applyLinearImpulse(Point impulse, Point worldPoint);
    /// Enables or disables taking part in the simulation.
    void setActive(bool active);
    bool isActive() const;
    /// Linear and angular damping, Box2D's per-second factors (0 = none, 15 = stops within a fraction
    /// of a second).
    void setLinearDamping(float damping);
    float linearDamping() const;
    void setAngularDamping(float damping);
    float angularDamping() const;
    BodyType type() const { return type_; }
    /// Mass in kilograms (Box2D units).
    float mass() const;

    ListenerId addCollisionListener(std::function<void(const CollisionEvent&)> fn) {
        return collision_.add(std::move(fn));
    }
    ListenerId addPostCollisionListener(std::function<void(const PostCollisionEvent&)> fn) {
        return postCollision_.add(std::move(fn));
    }
    void removeCollisionListener(ListenerId id) { collision_.remove(id); }

  private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldAccess;
    PhysicsWorld* world_ = nullptr;
    void* b2body_ = nullptr;  // b2Body*, kept opaque so game code never sees Box2D
    DisplayObject* object_ = nullptr;
    std::weak_ptr<DisplayObject> owner_;  // notices an object dropped without being removed
    BodyType type_ = BodyType::Dynamic;
    bool gone_ = false;
    bool awakeBeforeStep_ = false;  // a body Box2D puts to sleep in a step may still have moved in it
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

    /// Adds a body to `object` at its current position and rotation in its parent's frame (see the
    /// top of this file). The body is removed when the object (or an ancestor) is removed; an object
    /// that already has a body loses the old one. Invalid shapes are skipped with a console line.
    BodyPtr addBody(const DisplayPtr& object, const BodyDef& def);
    /// The body of an object, or null.
    BodyPtr bodyOf(const DisplayObject* object) const;
    /// Removes the object's body: its handle is gone at once; Box2D's body is destroyed now, or at
    /// the end of the event dispatch when called from a listener. Its queued events are dropped, and
    /// the objects it was touching get no `Ended` for it.
    void removeBody(const DisplayObject* object);

    /// Gravity in metres per second squared (Box2D units); (0, 0) by default.
    void setGravity(float gx, float gy);
    float pixelsPerMetre() const { return scale_; }
    /// The world does not move until started; pause and resume stop and continue it (resuming a
    /// world that was never started starts it).
    void start();
    void pause();
    void resume();
    bool isRunning() const;
    /// Sub-steps per frame (4). Box2D moves a body at most 2 m (20 px) per step
    /// and its continuous collision ignores sensors, so a 600 px/s sensor probe needs several
    /// sub-steps to be seen overlapping a 10 px wall cell; at 4 it moves 5 px per sub-step.
    int substeps() const;

    /// Advances the simulation by `ms` (in sub-steps) unless paused; queues contact events.
    void step(double ms);
    /// Wall-clock time spent inside Box2D's own step calls (every sub-step of `step`, nothing of
    /// the pose sync, removals or events around them), in milliseconds, summed since timing was
    /// switched on. Off by default, so play pays for no clock reads; switching it on restarts the sum.
    /// Benchmarks set a game frame against the Box2D work inside that very frame with it.
    void setStepTiming(bool on);
    double timedStepMs() const;
    /// Dispatches the events queued by the last step, then applies deferred removals. Each event goes
    /// to Box2D's fixture A's object, then to B's; a receiver gets it only while both bodies are
    /// live, so once either object is removed the rest of its events (and the other side of the
    /// one being delivered) are skipped. Events queued by listeners wait for the next dispatch.
    void dispatchEvents();

    /// Outlines of every shape in content coordinates (through the object's parent chain, so they
    /// show where the camera shows the objects), for the debug view. Circles as 16-gons.
    std::vector<std::vector<Point>> debugOutlines() const;
    bool drawOutlines = false;

    /// Bodies whose objects are not removed.
    std::size_t bodyCount() const;

  private:
    friend class Body;  // its setters refuse non-finite values through the world's one warning
    friend class DisplayObject;
    /// Removes the body of an object being removed (the object's link to this world).
    void objectRemoved(const DisplayObject& object);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    float scale_;
};

}  // namespace engine
