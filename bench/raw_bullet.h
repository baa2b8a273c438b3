#pragma once
// The reference the physics and traffic benchmarks time the engine against: Bullet's own raycast
// vehicle, its wheel rays skipping the vehicle's own body and triggers, as the engine's wheels do.

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

namespace bench {

struct SkipSelfRay : btCollisionWorld::ClosestRayResultCallback {
    SkipSelfRay(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestRayResultCallback(from, to), self_(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self_ && !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) &&
               ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* self_;
};

class SkipSelfRaycaster : public btVehicleRaycaster {
  public:
    SkipSelfRaycaster(btDynamicsWorld& w, const btCollisionObject* self) : world_(w), self_(self) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        SkipSelfRay cb(from, to, self_);
        world_.rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

  private:
    btDynamicsWorld& world_;
    const btCollisionObject* self_;
};

}  // namespace bench
