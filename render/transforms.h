#pragma once
// World matrices as drawn: an object's transform chain with the poses of animated parts (rigs)
// put in place of their joints' own local transforms. Allocation-free once warmed up.

#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/render_data.h"
#include "platform/engine/world.h"

namespace render {

class PoseTable {
  public:
    // Evaluates every active rig of the world for its animator's current state, and works out the
    // world matrix of every mesh renderer below a rig with the poses in place.
    void Build(const engine::World& world);
    // The posed world matrix of a renderer below a rig, or null for one that no pose moves.
    const engine::Mat4* PosedMatrix(const engine::Renderer* r) const;
    // The mesh renderers below rigs with their posed world matrices.
    struct Posed {
        const engine::MeshRenderer* renderer;
        engine::Mat4 world;
    };
    const std::vector<Posed>& posed() const { return posed_; }
    // The posed local matrix of `obj`, or null when it is not a posed joint.
    const engine::Mat4* Find(const engine::GameObject* obj) const;
    // The world matrix of `obj` with posed joints; false when it or a parent is inactive.
    bool WorldMatrix(const engine::GameObject& obj, engine::Mat4& out) const;
    std::size_t size() const { return count_; }

  private:
    void Insert(const engine::GameObject* obj, const engine::Mat4& m);
    void PoseBelow(const engine::GameObject& o, const engine::Mat4& world);
    std::vector<Posed> posed_;
    std::vector<std::pair<const engine::Renderer*, int>> posedSlots_;  // open addressing into posed_
    struct Slot {
        const engine::GameObject* key = nullptr;
        engine::Mat4 local{1.0f};
    };
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
    std::vector<engine::JointPose> scratch_;
};

engine::Mat4 LocalMatrix(const engine::GameObject& o);

}  // namespace render
