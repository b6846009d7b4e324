#include "engine/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory_resource>
#include <numbers>
#include <unordered_map>

#include "engine/recycling_pool.h"

namespace engine {

namespace {

constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;
constexpr int DEFAULT_SUBSTEPS = 4;
constexpr int CIRCLE_OUTLINE_POINTS = 16;
constexpr std::size_t QUEUED_EVENTS_RESERVED = 64;
constexpr std::size_t REMOVALS_RESERVED = 16;

constexpr float degToRad(float deg) {
    return deg * std::numbers::pi_v<float> / 180.0f;
}
constexpr float radToDeg(float rad) {
    return rad * 180.0f / std::numbers::pi_v<float>;
}

b2BodyType toBox2d(BodyType type) {
    switch (type) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        // Dynamic leaves the switch for the return below it, so the function returns a value on
        // every path.
        case BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// Twice the signed area of a polygon, positive for Box2D's counter-clockwise winding.
float doubleArea(const std::vector<b2Vec2>& pts) {
    // Sums the cross products of neighbouring points, the last one wrapping to the first. The
    // square (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1 + 0 = 2, twice its area; the reverse order
    // gives -2.
    float a = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) a += b2Cross(pts[i], pts[(i + 1) % pts.size()]);
    return a;
}

// A convex polygon in Box2D's winding, or empty when the points cannot make one. Box2D asserts (and
// silently substitutes a box) on degenerate input, so check here first.
std::vector<b2Vec2> convexPolygon(const std::vector<Point>& points, float scale) {
    std::vector<b2Vec2> pts;
    if (points.size() < 3 || points.size() > b2_maxPolygonVertices) return {};
    for (Point p : points) pts.emplace_back(p.x / scale, p.y / scale);
    // Reversing turns a negative area positive, so callers may list points in either winding and
    // the tests below can assume a positive turn at each corner.
    if (doubleArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    const float minArea = 4 * b2_linearSlop * b2_linearSlop;
    if (doubleArea(pts) < minArea) return {};
    // Looks at each corner through its two edges. An edge shorter than the slop or a turn to the
    // negative side (a dent) rejects the whole polygon. Points in a straight line give a cross
    // product of 0 and pass this test.
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const b2Vec2 e1 = pts[(i + 1) % pts.size()] - pts[i];
        const b2Vec2 e2 = pts[(i + 2) % pts.size()] - pts[(i + 1) % pts.size()];
        if (e1.LengthSquared() < b2_linearSlop * b2_linearSlop || b2Cross(e1, e2) < 0) return {};
    }
    return pts;
}

bool allFinite(std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

}  // namespace

// Box2D's contact listener plus the world's bookkeeping. Callbacks only queue; user code runs in
// dispatchEvents(), after the step, when the world is unlocked.
struct PhysicsWorld::Impl : b2ContactListener {
    enum class Kind { Began, Ended, Post };
    struct Queued {
        Kind kind;
        BodyPtr a, b;
        int shapeA, shapeB;
        float normalImpulse = 0, tangentImpulse = 0;
        Point atA{0, 0}, atB{0, 0};  // the bodies' positions when Box2D reported the contact
    };

    explicit Impl(float scale) : scale(scale), world(b2Vec2(0, 0)) {
        world.SetContactListener(this);
        // Room for a busy frame's contacts and removals from the start, so the first fights do not
        // grow these lists frame after frame (they still grow, once, past a busier one).
        for (auto* list : {&queue, &delivering}) list->reserve(QUEUED_EVENTS_RESERVED);
        for (auto* list : {&pendingDestroy, &destroying}) list->reserve(REMOVALS_RESERVED);
    }

    ~Impl() override {
        // Unhooked first, so that Box2D cannot call into this object while it is being torn down.
        world.SetContactListener(nullptr);
        // Game code may hold handles longer than the world lives. Detaching marks them gone, so
        // their methods return early instead of following pointers into a freed world.
        for (auto& [object, body] : bodies) detach(*body);
        for (auto& body : pendingDestroy) detach(*body);
        // ~b2World frees the bodies without calling back.
    }

    float scale;
    b2World world;
    // Handles and the lookup's entries come from pools, so the bodies of shells and probes that come
    // and go allocate nothing once play has warmed up. A handle holds its pool (it may outlive the
    // world); the lookup's pool goes with the world, after the lookup.
    RecyclingPool handles;
    std::pmr::unsynchronized_pool_resource lookupEntries;
    std::pmr::unordered_map<const DisplayObject*, BodyPtr> bodies{&lookupEntries};  // live bodies
    std::vector<BodyPtr> pendingDestroy;  // gone bodies whose b2Body waits for a safe moment
    std::vector<Queued> queue;
    // The lists being worked through, swapped with the two above so that all four keep their
    // memory from frame to frame.
    std::vector<BodyPtr> destroying;
    std::vector<Queued> delivering;
    bool started = false;
    bool paused = false;
    // True while listeners run. It makes remove() postpone the destruction of Box2D bodies, and
    // makes step() and a nested dispatch() return at once.
    bool dispatching = false;
    int substeps = DEFAULT_SUBSTEPS;
    bool nonFiniteReported = false;

    // Box2D asserts on a position, angle or velocity that is not a finite number (and a release build
    // would spread the NaN through every contact), so such a value is refused before it gets there.
    // True when all of `values` are finite; otherwise the first refusal of the run prints one line.
    bool acceptFinite(std::initializer_list<float> values, const char* what) {
        if (allFinite(values)) return true;
        // One flag serves every kind of value in this world: after a refused velocity has been
        // reported, a refused gravity is dropped silently.
        if (!nonFiniteReported)
            std::fprintf(stderr,
                         "WARNING: Physics refused %s that is not a finite number; later refusals are not "
                         "reported\n",
                         what);
        nonFiniteReported = true;
        return false;
    }
    bool timingSteps = false;
    std::chrono::steady_clock::duration timedStep{};

    static b2Body* b2(const Body& body) { return static_cast<b2Body*>(body.b2body_); }
    // Relies on addBody() having stored the Body's address in the Box2D body's user data, and on
    // that Body still being alive.
    static Body* owner(b2Fixture* f) { return reinterpret_cast<Body*>(f->GetBody()->GetUserData().pointer); }
    static int shapeIndex(b2Fixture* f) { return static_cast<int>(f->GetUserData().pointer); }

    // Cuts a handle off the world: it stays a valid object for whoever holds it, but is gone.
    static void detach(Body& body) {
        body.gone_ = true;
        body.world_ = nullptr;
        body.b2body_ = nullptr;
        body.object_ = nullptr;
    }

    void destroyNow(Body& body) {
        // The body is already gone, so the EndContact calls this makes are not queued.
        if (b2Body* b = b2(body)) world.DestroyBody(b);
        // Comes after DestroyBody because it clears the pointer that b2() reads. A second call on
        // the same handle finds null and destroys nothing.
        detach(body);
    }

    void flushPending() {
        // Does nothing while the world is stepping or listeners run; the list is kept and tried
        // again after the dispatch or at the start of the next step.
        if (world.IsLocked() || dispatching) return;
        destroying.swap(pendingDestroy);
        for (auto& body : destroying) destroyNow(*body);
        destroying.clear();
    }

    void remove(const BodyPtr& body) {
        if (!body || body->gone_) return;
        // object_ serves only as a lookup key here and is not followed, so this also works when
        // the display object has already been freed. It must be read before it is cleared below.
        auto it = bodies.find(body->object_);
        if (it != bodies.end() && it->second == body) bodies.erase(it);
        // From here on the handle is gone to its users, but b2body_ stays set so that destroyNow()
        // can still find the Box2D body, perhaps much later.
        body->gone_ = true;
        body->object_ = nullptr;
        if (world.IsLocked() || dispatching) {
            // This reference keeps the Body alive after it has left the map, since the Box2D body
            // still points to it until flushPending() destroys it.
            pendingDestroy.push_back(body);
        } else {
            destroyNow(*body);
        }
    }

    void addShape(b2Body* b, const ShapeDef& s, int index) {
        b2PolygonShape polygon;
        b2CircleShape circle;
        b2Shape* shape = nullptr;
        // Checked before any conversion. A value that is not finite skips the switch, leaves shape
        // null and so ends in the same warning as a shape with a bad size.
        bool finite = allFinite(
            {s.width, s.height, s.center.x, s.center.y, s.angle, s.radius, s.density, s.friction, s.bounce});
        for (Point p : s.points) finite = finite && allFinite({p.x, p.y});
        if (finite) switch (s.kind) {
                case ShapeDef::Kind::Box:
                    if (s.width <= 0 || s.height <= 0) break;
                    // SetAsBox takes half extents in metres: at 10 pixels per metre a box 40 wide
                    // becomes 40 / 2 / 10 = 2.
                    polygon.SetAsBox(s.width / 2 / scale, s.height / 2 / scale,
                                     b2Vec2(s.center.x / scale, s.center.y / scale), degToRad(s.angle));
                    shape = &polygon;
                    break;
                case ShapeDef::Kind::Polygon: {
                    const auto pts = convexPolygon(s.points, scale);
                    if (pts.empty()) break;
                    polygon.Set(pts.data(), static_cast<int32>(pts.size()));
                    shape = &polygon;
                    break;
                }
                case ShapeDef::Kind::Circle:
                    if (s.radius <= 0) break;
                    circle.m_radius = s.radius / scale;
                    circle.m_p.Set(s.center.x / scale, s.center.y / scale);
                    shape = &circle;
                    break;
            }
        if (!shape) {
            std::fprintf(stderr,
                         "WARNING: Physics shape %d skipped: not a valid box, convex polygon or circle\n",
                         index);
            return;
        }
        b2FixtureDef fd;
        fd.shape = shape;
        fd.density = s.density;
        fd.friction = s.friction;
        fd.restitution = s.bounce;
        fd.isSensor = s.isSensor;
        fd.filter.categoryBits = s.categoryBits;
        fd.filter.maskBits = s.maskBits;
        fd.filter.groupIndex = s.groupIndex;
        // The index is the shape's place in the BodyDef, not a count of fixtures made. If shape 1
        // of three is skipped, the third still reports itself as 2 in collision events.
        fd.userData.pointer = static_cast<uintptr_t>(index);
        // Box2D clones the shape, so the local polygon and circle may go out of scope afterwards.
        b->CreateFixture(&fd);
    }

    // Code moved or turned the object since the last sync: teleport the body there. The game runs on
    // one thread, so an owner not yet expired is alive through the loop: most bodies have not moved,
    // and need neither a strong handle nor a write.
    void syncIn() {
        for (b2Body* b = world.GetBodyList(); b;) {
            b2Body* next = b->GetNext();
            Body& body = *reinterpret_cast<Body*>(b->GetUserData().pointer);
            body.awakeBeforeStep_ = b->IsAwake();
            DisplayObject* object = body.owner_.expired() ? nullptr : body.object_;
            if (!object) {
                // Dropped without removeSelf: nothing will ever read this body again.
                const BodyPtr keep = body.shared_from_this();
                remove(keep);
            } else if (object->x != body.syncedX_ || object->y != body.syncedY_ ||
                       object->rotation != body.syncedRotation_) {
                if (!acceptFinite({object->x, object->y, object->rotation}, "a position or angle")) {
                    // The object goes back to where its body is, so the two stay in sync.
                    object->x = body.syncedX_;
                    object->y = body.syncedY_;
                    object->rotation = body.syncedRotation_;
                    b = next;
                    continue;
                }
                b->SetTransform(b2Vec2(object->x / scale, object->y / scale), degToRad(object->rotation));
                if (b->GetType() != b2_staticBody) b->SetAwake(true);
                body.awakeBeforeStep_ = b->IsAwake();
                record(body, *object);
            }
            b = next;
        }
    }

    // Box2D moves only awake bodies, and static ones never.
    void syncOut() {
        for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
            if (b->GetType() == b2_staticBody) continue;
            Body& body = *reinterpret_cast<Body*>(b->GetUserData().pointer);
            if (!body.awakeBeforeStep_ && !b->IsAwake()) continue;
            DisplayObject* object = body.object_;
            if (!object) continue;
            const b2Vec2 p = b->GetPosition();
            object->x = p.x * scale;
            object->y = p.y * scale;
            object->rotation = radToDeg(b->GetAngle());
            record(body, *object);
        }
    }

    static void record(Body& body, const DisplayObject& object) {
        body.syncedX_ = object.x;
        body.syncedY_ = object.y;
        body.syncedRotation_ = object.rotation;
    }

    void enqueue(Kind kind, b2Contact* contact, float normalImpulse = 0, float tangentImpulse = 0) {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Body* a = owner(fa);
        Body* b = owner(fb);
        // Drops contacts of removed bodies, including the EndContact calls that Box2D makes while
        // such a body is being destroyed.
        if (a->gone_ || b->gone_) return;
        // The queue holds shared references, so both handles outlive a removal that happens before
        // delivery; deliver() then sees that they are gone.
        queue.push_back({kind, a->shared_from_this(), b->shared_from_this(), shapeIndex(fa), shapeIndex(fb),
                         normalImpulse, tangentImpulse, position(fa), position(fb)});
    }

    Point position(b2Fixture* f) const {
        const b2Vec2 p = f->GetBody()->GetPosition();
        return {p.x * scale, p.y * scale};
    }

    void BeginContact(b2Contact* contact) override { enqueue(Kind::Began, contact); }
    void EndContact(b2Contact* contact) override { enqueue(Kind::Ended, contact); }
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override {
        float normal = 0, tangent = 0;
        // Reports the strongest contact point, not the sum: normal impulses 3 and 5 give 5.
        // Tangent impulses carry a direction as their sign, so -2 and 1 give 2.
        for (int32 i = 0; i < impulse->count; ++i) {
            normal = std::max(normal, impulse->normalImpulses[i]);
            tangent = std::max(tangent, std::abs(impulse->tangentImpulses[i]));
        }
        // Box2D also reports touching contacts that needed no push, e.g. in the sub-step right after
        // a rebound; to a shell that would look like a second hit.
        if (normal <= 0) return;
        enqueue(Kind::Post, contact, normal, tangent);
    }

    // Delivers one event to `self`, if both sides are still there.
    static void deliver(const Queued& e, Body& self, Body& other, int selfShape, int otherShape,
                        Point selfAt) {
        // Tested for each receiver in turn, because a listener on the first side may have removed
        // either body before the second side is served.
        if (self.gone_ || other.gone_) return;
        // Locking keeps both display objects alive for the whole call, even if a listener drops
        // the last other reference to one of them.
        DisplayPtr selfObject = self.owner_.lock();
        DisplayPtr otherObject = other.owner_.lock();
        if (!selfObject || !otherObject || selfObject->isRemoved() || otherObject->isRemoved()) return;
        if (e.kind == Kind::Post) {
            self.postCollision_.dispatch(
                PostCollisionEvent{selfObject, otherObject, e.normalImpulse, e.tangentImpulse});
        } else {
            const auto phase = e.kind == Kind::Began ? CollisionPhase::Began : CollisionPhase::Ended;
            self.collision_.dispatch(
                CollisionEvent{phase, selfObject, otherObject, selfShape, otherShape, selfAt});
        }
    }

    void dispatch() {
        if (dispatching) return;
        // Swapping leaves queue empty to take events caused by the listeners, so the loop below
        // never sees its own vector grow.
        delivering.swap(queue);
        dispatching = true;
        for (const Queued& e : delivering) {
            // Both sides get the same event with the shapes and position swapped, so each listener
            // sees itself as self.
            deliver(e, *e.a, *e.b, e.shapeA, e.shapeB, e.atA);
            deliver(e, *e.b, *e.a, e.shapeB, e.shapeA, e.atB);
        }
        delivering.clear();
        // Must be cleared before flushPending(), which returns without destroying anything while
        // the flag is set.
        dispatching = false;
        flushPending();
    }
};

// ---- Body ----

void Body::setLinearVelocity(float vx, float vy) {
    // gone_ has to be tested first: a detached handle has a null world_, which the second test
    // would follow.
    if (gone_ || !world_->impl_->acceptFinite({vx, vy}, "a velocity")) return;
    // Converts pixels per second to metres per second: 600 at a scale of 10 becomes 60.
    const float s = world_->pixelsPerMetre();
    static_cast<b2Body*>(b2body_)->SetLinearVelocity(b2Vec2(vx / s, vy / s));
}

Point Body::linearVelocity() const {
    if (gone_) return {};
    const b2Vec2 v = static_cast<b2Body*>(b2body_)->GetLinearVelocity();
    const float s = world_->pixelsPerMetre();
    return {v.x * s, v.y * s};
}

void Body::setAngularVelocity(float degPerSecond) {
    if (!gone_ && world_->impl_->acceptFinite({degPerSecond}, "an angular velocity"))
        static_cast<b2Body*>(b2body_)->SetAngularVelocity(degToRad(degPerSecond));
}

float Body::angularVelocity() const {
    return gone_ ? 0 : radToDeg(static_cast<b2Body*>(b2body_)->GetAngularVelocity());
}

void Body::applyLinearImpulse(Point impulse, Point worldPoint) {
    if (gone_ ||
        !world_->impl_->acceptFinite({impulse.x, impulse.y, worldPoint.x, worldPoint.y}, "an impulse"))
        return;
    // Only the point is a length in pixels and gets scaled. The impulse is already in Box2D units
    // and passes unchanged.
    const float s = world_->pixelsPerMetre();
    static_cast<b2Body*>(b2body_)->ApplyLinearImpulse(b2Vec2(impulse.x, impulse.y),
                                                      b2Vec2(worldPoint.x / s, worldPoint.y / s), true);
}

void Body::setActive(bool active) {
    // Disabling makes Box2D destroy the body's contacts. The body is not gone, so contacts that
    // were touching queue Ended events for the next dispatch.
    if (!gone_) static_cast<b2Body*>(b2body_)->SetEnabled(active);
}

bool Body::isActive() const {
    return !gone_ && static_cast<b2Body*>(b2body_)->IsEnabled();
}

float Body::mass() const {
    return gone_ ? 0 : static_cast<b2Body*>(b2body_)->GetMass();
}

void Body::setLinearDamping(float damping) {
    if (!gone_) static_cast<b2Body*>(b2body_)->SetLinearDamping(damping);
}

float Body::linearDamping() const {
    return gone_ ? 0 : static_cast<b2Body*>(b2body_)->GetLinearDamping();
}

void Body::setAngularDamping(float damping) {
    if (!gone_) static_cast<b2Body*>(b2body_)->SetAngularDamping(damping);
}

float Body::angularDamping() const {
    return gone_ ? 0 : static_cast<b2Body*>(b2body_)->GetAngularDamping();
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(float pixelsPerMetre)
    : impl_(std::make_unique<Impl>(pixelsPerMetre > 0 ? pixelsPerMetre : 10)), scale_(impl_->scale) {}

PhysicsWorld::~PhysicsWorld() {
    // Objects that outlive the world forget it, so removing them later touches nothing.
    for (auto& [object, body] : impl_->bodies)
        if (auto owner = body->owner_.lock(); owner && owner->bodyWorld_ == this) owner->bodyWorld_ = nullptr;
}

BodyPtr PhysicsWorld::addBody(const DisplayPtr& object, const BodyDef& def) {
    if (!object || object->isRemoved()) return nullptr;
    removeBody(object.get());
    if (!impl_->acceptFinite({object->x, object->y, object->rotation}, "a new body's position or angle"))
        return nullptr;

    b2BodyDef bd;
    bd.type = toBox2d(def.type);
    bd.position.Set(object->x / scale_, object->y / scale_);
    bd.angle = degToRad(object->rotation);
    bd.bullet = def.isBullet;
    bd.fixedRotation = def.isFixedRotation;
    bd.allowSleep = def.isSleepingAllowed;
    bd.linearDamping = def.linearDamping;
    bd.angularDamping = def.angularDamping;

    auto body = impl_->handles.make<Body>();
    body->world_ = this;
    body->object_ = object.get();
    body->owner_ = object;
    body->type_ = def.type;
    bd.userData.pointer = reinterpret_cast<uintptr_t>(body.get());
    b2Body* b = impl_->world.CreateBody(&bd);
    body->b2body_ = b;
    for (std::size_t i = 0; i < def.shapes.size(); ++i)
        impl_->addShape(b, def.shapes[i], static_cast<int>(i));
    Impl::record(*body, *object);
    impl_->bodies[object.get()] = body;
    // Removing the object removes the body; removeBody and the world's end cut the link first.
    object->bodyWorld_ = this;
    return body;
}

void PhysicsWorld::objectRemoved(const DisplayObject& object) {
    if (auto body = bodyOf(&object)) impl_->remove(body);
}

BodyPtr PhysicsWorld::bodyOf(const DisplayObject* object) const {
    auto it = impl_->bodies.find(object);
    return it == impl_->bodies.end() ? nullptr : it->second;
}

void PhysicsWorld::removeBody(const DisplayObject* object) {
    auto body = bodyOf(object);
    if (!body) return;
    if (auto owner = body->owner_.lock(); owner && owner->bodyWorld_ == this) owner->bodyWorld_ = nullptr;
    impl_->remove(body);
}

void PhysicsWorld::setGravity(float gx, float gy) {
    // Not divided by the scale, unlike velocities: gravity is given in metres per second squared.
    if (impl_->acceptFinite({gx, gy}, "a gravity")) impl_->world.SetGravity(b2Vec2(gx, gy));
}

void PhysicsWorld::start() {
    impl_->started = true;
    impl_->paused = false;
}

void PhysicsWorld::pause() {
    impl_->paused = true;
}
void PhysicsWorld::resume() {
    // start() also clears paused, which is all that resuming needs.
    start();
}
bool PhysicsWorld::isRunning() const {
    return impl_->started && !impl_->paused;
}
int PhysicsWorld::substeps() const {
    return impl_->substeps;
}

void PhysicsWorld::step(double ms) {
    if (!isRunning() || ms <= 0 || impl_->dispatching) return;
    // The order matters: leftover bodies go first so they take no part in the simulation, then
    // poses set by code go in before the sub-steps, whose results are written out last.
    impl_->flushPending();
    impl_->syncIn();
    // Splits the frame evenly and converts to seconds: 16 ms over 4 sub-steps gives 0.004 s each.
    const float dt = static_cast<float>(ms / 1000.0 / impl_->substeps);
    if (impl_->timingSteps) {
        for (int i = 0; i < impl_->substeps; ++i) {
            // The clock is read around each Step call alone, which keeps the loop and the pose
            // sync out of the sum.
            const auto started = std::chrono::steady_clock::now();
            impl_->world.Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
            impl_->timedStep += std::chrono::steady_clock::now() - started;
        }
    } else {
        for (int i = 0; i < impl_->substeps; ++i)
            impl_->world.Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    }
    impl_->syncOut();
}

void PhysicsWorld::setStepTiming(bool on) {
    impl_->timingSteps = on;
    // Switching off clears the sum too, so read timedStepMs() before turning timing off.
    impl_->timedStep = {};
}

double PhysicsWorld::timedStepMs() const {
    return std::chrono::duration<double, std::milli>(impl_->timedStep).count();
}

void PhysicsWorld::dispatchEvents() {
    impl_->dispatch();
}

std::vector<std::vector<Point>> PhysicsWorld::debugOutlines() const {
    std::vector<std::vector<Point>> out;
    for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) {
        const Body& body = *reinterpret_cast<Body*>(b->GetUserData().pointer);
        // A body removed by a listener stays in Box2D's list until the dispatch ends; it is
        // skipped here.
        if (body.gone_ || !body.object_) continue;
        const Group* parent = body.object_->parent();
        const b2Transform& xf = b->GetTransform();
        auto toContent = [&](b2Vec2 local) {
            // Goes from the body's local metres to its parent's frame, then to pixels, then
            // through the parent chain to content coordinates. An object without a parent stops at
            // pixels.
            const b2Vec2 w = b2Mul(xf, local);
            const Point p{w.x * scale_, w.y * scale_};
            return parent ? parent->localToContent(p) : p;
        };
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            std::vector<Point> outline;
            if (f->GetType() == b2Shape::e_polygon) {
                const auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
                for (int32 i = 0; i < poly->m_count; ++i) outline.push_back(toContent(poly->m_vertices[i]));
            } else if (f->GetType() == b2Shape::e_circle) {
                const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
                // Points are 360 / 16 = 22.5 degrees apart. The first isn't repeated at the end,
                // so whoever draws the outline has to close it.
                for (int i = 0; i < CIRCLE_OUTLINE_POINTS; ++i) {
                    const float a =
                        2 * std::numbers::pi_v<float> * static_cast<float>(i) / CIRCLE_OUTLINE_POINTS;
                    outline.push_back(
                        toContent(circle->m_p + circle->m_radius * b2Vec2(std::cos(a), std::sin(a))));
                }
            }
            out.push_back(std::move(outline));
        }
    }
    return out;
}

std::size_t PhysicsWorld::bodyCount() const {
    // remove() erases from this map at once, so bodies still waiting to be destroyed are not
    // counted.
    return impl_->bodies.size();
}

}  // namespace engine
