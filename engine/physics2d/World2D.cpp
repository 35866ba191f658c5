/*
 * Gives each live Body2D a Box2D box and a static floor edge, and keeps the box in step with
 * localPosition. Bodies find their world through a list of engine and world pairs. A fixed step
 * takes in moved transforms and pending forces, runs Box2D, then writes positions back. Both sides
 * test slot_, which is null while a body is not simulated. Lengths are divided by k going in and
 * multiplied by k coming out.
 */
#include "engine/physics2d/World2D.h"

#include "engine/core/Transform.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/detail/BodySlot.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace engine {

using physics2d::BodySlot;

namespace {

constexpr float k = World2D::kUnitsPerMetre;
// Where Box2D leaves a resting box's core above an edge: both skins, less the slop it allows.
constexpr float kRestGap = 2.0f * b2_polygonRadius - b2_linearSlop;

std::vector<std::pair<const Engine*, World2D*>>& Worlds() {
    static std::vector<std::pair<const Engine*, World2D*>> worlds;
    return worlds;
}

// Also converts forces and accelerations, as only their length part scales: -2400 becomes -24
// m/s².
b2Vec2 ToMetres(Vector2 v) { return {v.x / k, v.y / k}; }

}  // namespace

class World2D::Impl {
public:
    explicit Impl(Vector2 gravity) : world(ToMetres(gravity)) {}

    b2World world;
    std::vector<std::unique_ptr<BodySlot>> slots;
    std::vector<std::unique_ptr<BodySlot>> spare;  // reused, so that panels coming and going allocate nothing
    int16 nextGroup = 1;

    // A resting box has its centre at floorY, so the edge lies half a height plus the gap lower.
    // With floorY 0, halfHeight 28 and Box2D's usual gap of 0.015 m: -0.28 - 0.015 = -0.295 m.
    static float FloorEdge(const BodySlot& slot, float floorY) { return (floorY - slot.halfHeight) / k - kRestGap; }
};

// Bodies enabled before the world existed found none to join, so they are added here; later ones
// come through OnEnable.
World2D::World2D(Engine& engine, Vector2 gravity) : impl_(std::make_unique<Impl>(gravity)), engine_(engine) {
    Worlds().emplace_back(&engine, this);
    engine.AddSystem(this);
    engine.ForEachActiveObject([this](GameObject& object) {
        if (auto* body = object.GetComponent<Body2D>(); body && body->isActiveAndEnabled()) Add(*body);
    });
}

// Clearing slot_ keeps surviving bodies from reaching into a freed slot. The Box2D bodies go with
// the b2World.
World2D::~World2D() {
    for (auto& slot : impl_->slots) slot->owner->slot_ = nullptr;
    engine_.RemoveSystem(this);
    std::erase_if(Worlds(), [this](const auto& entry) { return entry.second == this; });
}

World2D* World2D::Of(const Engine& engine) {
    for (const auto& [owner, world] : Worlds())
        if (owner == &engine) return world;
    return nullptr;
}

Vector2 World2D::gravity() const {
    const b2Vec2 g = impl_->world.GetGravity();
    return {g.x * k, g.y * k};
}

std::size_t World2D::bodyCount() const { return impl_->slots.size(); }

void World2D::Add(Body2D& owner) {
    if (owner.slot_) return;
    std::unique_ptr<BodySlot> slot;
    // A reused slot still holds its last body's pointers and pending force, so it is reset before
    // use.
    if (!impl_->spare.empty()) {
        slot = std::move(impl_->spare.back());
        impl_->spare.pop_back();
    } else {
        slot = std::make_unique<BodySlot>();
    }
    *slot = BodySlot{};
    slot->owner = &owner;
    const Vector3& at = owner.transform().localPosition;
    const float halfW = std::max(owner.size.x, 1.0f) * 0.5f, halfH = std::max(owner.size.y, 1.0f) * 0.5f;
    slot->halfHeight = halfH;
    slot->written = {at.x, at.y};

    // Same positive group for a body and its floor, no mask bits: each meets only its own floor.
    const int16 group = impl_->nextGroup;
    // Only a positive shared group forces contact, so the counter wraps from 32767 to 1.
    impl_->nextGroup = static_cast<int16>(group == 32767 ? 1 : group + 1);
    b2Filter filter;
    filter.categoryBits = 1;
    filter.maskBits = 0;
    filter.groupIndex = group;

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = ToMetres({at.x, at.y});
    def.fixedRotation = true;
    def.gravityScale = owner.gravityScale;
    slot->body = impl_->world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(halfW / k, halfH / k);
    b2FixtureDef fixture;
    fixture.shape = &box;
    // Box2D computes mass as density times area: 64 by 56 units is 0.3584 m², so mass 1 needs a
    // density of about 2.79.
    fixture.density = std::max(owner.mass, 1e-4f) / (4.0f * halfW * halfH / (k * k));
    fixture.friction = 0.6f;
    fixture.restitution = 0.15f;  // a small bounce on landing
    // Gravity alone adds more than Box2D's 1 m/s per step: without this a resting box never stops bouncing.
    fixture.restitutionThreshold = 300.0f / k;
    fixture.filter = filter;
    slot->body->CreateFixture(&fixture);

    b2BodyDef floorDef;
    floorDef.position.Set(0.0f, Impl::FloorEdge(*slot, owner.floorY_));
    slot->floor = impl_->world.CreateBody(&floorDef);
    b2EdgeShape edge;
    edge.SetTwoSided({-1000.0f, 0.0f}, {1000.0f, 0.0f});
    b2FixtureDef floorFixture;
    floorFixture.shape = &edge;
    floorFixture.friction = 0.6f;
    floorFixture.filter = filter;
    slot->floor->CreateFixture(&floorFixture);

    owner.slot_ = slot.get();
    impl_->slots.push_back(std::move(slot));
}

void World2D::Remove(Body2D& owner) {
    BodySlot* slot = owner.slot_;
    if (!slot) return;
    auto found = std::find_if(impl_->slots.begin(), impl_->slots.end(), [&](const auto& s) { return s.get() == slot; });
    if (found == impl_->slots.end()) return;
    impl_->world.DestroyBody(slot->body);
    impl_->world.DestroyBody(slot->floor);
    owner.slot_ = nullptr;
    impl_->spare.push_back(std::move(*found));
    impl_->slots.erase(found);
}

void World2D::FixedStep(float fixedDeltaTime) {
    if (impl_->slots.empty() || fixedDeltaTime <= 0.0f) return;
    for (auto& slot : impl_->slots) {
        const Vector3& at = slot->owner->transform().localPosition;
        // Compared with the last written value, not Box2D's position: a sleeping body is shown at
        // floorY, and that snap must not count as a move.
        if (std::abs(at.x - slot->written.x) > 1e-4f || std::abs(at.y - slot->written.y) > 1e-4f) {
            slot->body->SetTransform(ToMetres({at.x, at.y}), 0.0f);
            slot->body->SetAwake(true);
        }
        if (slot->pendingForce.x != 0.0f || slot->pendingForce.y != 0.0f) {
            // Box2D clears applied forces at the end of Step, and the pending sum is zeroed here,
            // so a push lasts one step.
            slot->body->ApplyForceToCenter(ToMetres(slot->pendingForce), true);
            slot->pendingForce = {0.0f, 0.0f};
        }
    }
    impl_->world.Step(fixedDeltaTime, 8, 3);
    for (auto& slot : impl_->slots) {
        const b2Vec2 p = slot->body->GetPosition();
        Vector3& at = slot->owner->transform().localPosition;
        at.x = p.x * k;
        // Asleep only on its own floor: shown exactly there, not a skin's width above.
        at.y = slot->body->IsAwake() ? p.y * k : slot->owner->floorY_;
        slot->written = {at.x, at.y};
    }
}

// Body2D's side of the world.

Body2D::Body2D(const Body2D& other)
    : Behaviour(other), size(other.size), mass(other.mass), gravityScale(other.gravityScale), floorY_(other.floorY_) {}

Body2D::~Body2D() {
    if (!slot_) return;
    if (World2D* world = World2D::Of(engine())) world->Remove(*this);
}

void Body2D::OnEnable() {
    if (World2D* world = World2D::Of(engine())) world->Add(*this);
}

void Body2D::OnDisable() {
    // Velocity and pending force go with the slot: a body enabled again starts at rest from its
    // current localPosition.
    if (!slot_) return;
    if (World2D* world = World2D::Of(engine())) world->Remove(*this);
}

void Body2D::SetFloor(float y) {
    floorY_ = y;
    if (!slot_) {
        if (!World2D::Of(engine())) transform().localPosition.y = y;
        return;
    }
    slot_->floor->SetTransform({0.0f, World2D::Impl::FloorEdge(*slot_, y)}, 0.0f);
    // Box2D does not wake a sleeping body when a static one moves, so the box would hang where the
    // old floor held it.
    slot_->body->SetAwake(true);
}

void Body2D::AddForce(Vector2 force) {
    if (slot_) slot_->pendingForce = slot_->pendingForce + force;
}

Vector2 Body2D::velocity() const {
    if (!slot_) return {0.0f, 0.0f};
    const b2Vec2 v = slot_->body->GetLinearVelocity();
    return {v.x * k, v.y * k};
}

bool Body2D::resting() const {
    if (!slot_) return transform().localPosition.y == floorY_;
    const Vector2 v = velocity();
    // An awake box may still be settling, so small errors pass: 0.4 units off the floor at 0.5
    // units per second counts as resting.
    return !slot_->body->IsAwake() || (std::abs(v.y) < 1.0f && std::abs(transform().localPosition.y - floorY_) < 1.0f);
}

}  // namespace engine
