#pragma once
// The raycast vehicle behind the wheels of one rigid body. Private to the platform library.

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <memory>
#include <vector>

#include "platform/physics/bullet_world.h"
#include "platform/vehicle.h"

namespace vehicle::detail {

// Read-outs of one wheel after the last step.
struct WheelState {
    int index = 0;
    float rpm = 0;
    float spin = 0;  // accumulated rotation, radians
    bool grounded = false;
    engine::Vec3 contactPoint{0.0f};
    engine::Vec3 contactNormal{0.0f, 1.0f, 0.0f};
    float suspensionForce = 0;
    float compression = 0;
    engine::Vec3 worldPos{0.0f};
    engine::Quat worldRot{1, 0, 0, 0};
    bool poseStale = false;  // worldPos / worldRot need working out from the last step
    class VehicleProxy* owner = nullptr;
};

// Suspension rays: closest hit that is neither the own chassis nor a trigger, on the layers that
// collide with the vehicle's layer.
class WheelRaycaster : public btVehicleRaycaster {
  public:
    WheelRaycaster(btDynamicsWorld& world, const btCollisionObject* chassis, int layer,
                   engine::physics_detail::PhysicsWorld& pw)
        : world_(world), chassis_(chassis), layer_(layer), pw_(pw) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
    engine::Collider* lastCollider = nullptr;
    // Within one physics step nothing moves before Bullet integrates, so the sub-steps of the
    // vehicle's update cast the same rays again: between BeginStep and EndStep a ray is cast once
    // and its answer kept for the sub-steps that ask again.
    void BeginStep(int wheels);
    void EndStep() { remembering_ = false; }

  private:
    struct Answer {
        btVector3 from, to;
        btVehicleRaycasterResult result;
        void* object = nullptr;
        engine::Collider* collider = nullptr;
    };
    void* Cast(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result);
    std::vector<Answer> answers_;
    bool remembering_ = false;
    btDynamicsWorld& world_;
    const btCollisionObject* chassis_;
    int layer_;
    engine::physics_detail::PhysicsWorld& pw_;
};

// The raycast vehicle of one body with wheels, attached to it as the body's action.
class VehicleProxy : public engine::physics_detail::BodyAction {
  public:
    VehicleProxy(engine::physics_detail::PhysicsWorld& pw, engine::physics_detail::BodyProxy& body,
                 std::vector<WheelCollider*> wheels);
    ~VehicleProxy() override;
    VehicleProxy(const VehicleProxy&) = delete;
    VehicleProxy& operator=(const VehicleProxy&) = delete;

    void BeforeStep(float dt) override;
    void AfterStep(float dt) override;
    const std::vector<WheelCollider*>& wheels() const { return wheels_; }
    void Configure(float speedThreshold, int below, int above);
    // Runs the wheel solver for one physics step (from BeforeStep, before Bullet integrates).
    void Update(btScalar step);
    // Brings a wheel's world pose up to date with the chassis.
    void UpdatePose(WheelState& s);
    // Braked wheels near rest hold the vehicle in place.
    void HoldWithBrakes();
    // What the wheel stands on now, if anything.
    engine::Collider* GroundCollider(int index);

  private:
    engine::physics_detail::PhysicsWorld& pw_;
    engine::physics_detail::BodyProxy& body_;
    std::unique_ptr<WheelRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    std::vector<WheelState> states_;
    std::vector<WheelCollider*> wheels_;
    float speedThreshold_ = 1000;
    int stepsBelow_ = 1;
    int stepsAbove_ = 1;
    bool ownsGravity_ = false;
};

// The enabled wheels of one world, in order of enabling: every dynamic body with wheels below it
// gets a raycast vehicle of those wheels as its action.
class WheelActions : public engine::physics_detail::ActionSource {
  public:
    ~WheelActions() override;
    void Add(WheelCollider& w, engine::physics_detail::PhysicsWorld& pw);
    void Remove(WheelCollider& w, engine::physics_detail::PhysicsWorld& pw);
    void AttachActions(engine::physics_detail::PhysicsWorld& pw) override;

  private:
    std::vector<WheelCollider*> wheels_;
    std::vector<WheelCollider*> scratch_;
};

}  // namespace vehicle::detail
