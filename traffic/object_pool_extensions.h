/*
 * Gives callers a shorter way into ObjectPool: the Spawn overload without a pose fills one in, and
 * the other calls pass their arguments straight on.
 */
#pragma once
// The pool's operations as calls on a template or an instance; each forwards unchanged.

#include "traffic/object_pool.h"

struct ObjectPoolExtensions {
    static void CreatePool(engine::World& world, const ObjectPool::Template& tpl) {
        ObjectPool::CreatePool(world, tpl);
    }
    template <class T>
    static T* Spawn(engine::World& world, const ObjectPool::Template& tpl) {
        // Position defaults to the world origin and rotation to the identity quaternion, whose w
        // component comes first.
        return ObjectPool::Spawn<T>(world, tpl, engine::Vec3{0.0f}, engine::Quat{1, 0, 0, 0}, nullptr);
    }
    template <class T>
    static T* Spawn(engine::World& world, const ObjectPool::Template& tpl, const engine::Vec3& position,
                    const engine::Quat& rotation) {
        return ObjectPool::Spawn<T>(world, tpl, position, rotation, nullptr);
    }
    template <class T>
    static void Recycle(T* instance) {
        ObjectPool::Recycle(instance);
    }
};
