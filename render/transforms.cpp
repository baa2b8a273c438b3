/*
 * Turns animation poses into world matrices for drawing, using two open-addressed hash tables
 * keyed by pointer. Build first evaluates the rigs and stores a local matrix for each posed joint,
 * then walks down from the rigs and records the world matrix of the mesh renderers it meets. The
 * lookups read those results, so they reflect the last Build and not later changes to the scene.
 * Build clears the tables but keeps their storage, so it must run again before each use that needs
 * fresh poses.
 */
#include "render/transforms.h"

#include <glm/gtc/matrix_transform.hpp>

namespace render {

namespace {

// The mask must be a power of two minus one, which holds because both tables start at 64 slots and
// only double. Shifting after the multiplication picks well-mixed bits, since the low bits of
// aligned pointers barely differ.
std::size_t HashPtr(const void* p, std::size_t mask) {
    auto v = reinterpret_cast<std::uintptr_t>(p);
    v ^= v >> 17;
    v *= 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(v >> 20) & mask;
}

engine::Mat4 Trs(const engine::Vec3& t, const engine::Quat& r, const engine::Vec3& s) {
    engine::Mat4 m = glm::mat4_cast(r);
    // Scaling the rotation's columns gives translation * rotation * scale without two full matrix
    // products, so scale applies first, along the object's own axes.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = engine::Vec4(t, 1);
    return m;
}

}  // namespace

engine::Mat4 LocalMatrix(const engine::GameObject& o) {
    return Trs(o.localPosition, o.localRotation, o.localScale);
}

void PoseTable::Insert(const engine::GameObject* obj, const engine::Mat4& m) {
    // Keeps the table at most half full, so the probe loops here and in Find always reach an empty
    // slot and end. With 64 slots, the 33rd insertion (33 * 2 = 66) grows it to 128. The nested
    // Insert calls cannot grow it again, as the old entries fill at most a quarter.
    if ((count_ + 1) * 2 > slots_.size()) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        count_ = 0;
        for (const Slot& s : old)
            if (s.key) Insert(s.key, s.local);
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = HashPtr(obj, mask);; i = (i + 1) & mask) {
        // A key already present is overwritten without being counted again, so the last rig to
        // pose a shared joint wins.
        if (slots_[i].key == obj || !slots_[i].key) {
            if (!slots_[i].key) ++count_;
            slots_[i].key = obj;
            slots_[i].local = m;
            return;
        }
    }
}

const engine::Mat4* PoseTable::Find(const engine::GameObject* obj) const {
    // Also covers a table that has no slots yet, where size() - 1 would wrap around. The returned
    // pointer lasts only until the next Insert or Build.
    if (!count_) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = HashPtr(obj, mask);; i = (i + 1) & mask) {
        if (slots_[i].key == obj) return &slots_[i].local;
        if (!slots_[i].key) return nullptr;
    }
}

void PoseTable::Build(const engine::World& world) {
    for (Slot& s : slots_) s.key = nullptr;
    count_ = 0;
    const float time = world.time();
    const auto& rigs = world.liveOfKind(engine::ComponentKind::Rig);
    for (engine::Component* c : rigs) {
        if (!c) continue;
        auto* rig = static_cast<const engine::AnimationRig*>(c);
        const engine::Animator* anim = rig->animator();
        if (!anim) continue;
        // The pose's position and rotation replace the joint's own, while its scale multiplies it:
        // localScale 2 with pose scale 0.5 gives 1.
        rig->Evaluate(*anim, time, scratch_);
        for (std::size_t j = 0; j < rig->joints.size() && j < scratch_.size(); ++j)
            if (engine::GameObject* joint = rig->joints[j].get())
                Insert(joint, Trs(scratch_[j].position, scratch_[j].rotation,
                                  joint->localScale * scratch_[j].scale));
    }
    // The renderers that the poses move: below each rig's object, and below any joint kept elsewhere.
    posed_.clear();
    for (auto& slot : posedSlots_) slot = {nullptr, -1};
    if (!count_) return;
    engine::Mat4 m;
    // A second pass, because a rig may hang below another rig's joint: its world matrix is right
    // only once the joints of both are in the table.
    for (engine::Component* c : rigs) {
        if (!c) continue;
        auto* rig = static_cast<const engine::AnimationRig*>(c);
        if (WorldMatrix(rig->go(), m)) PoseBelow(rig->go(), m);
        for (const auto& joint : rig->joints)
            if (engine::GameObject* j = joint.get(); j && !j->IsChildOf(&rig->go()) && WorldMatrix(*j, m))
                PoseBelow(*j, m);
    }
}

void PoseTable::PoseBelow(const engine::GameObject& o, const engine::Mat4& world) {
    for (const auto& c : o.components())
        if (c->kind() == engine::ComponentKind::Renderer && c->enabled()) {
            const auto* r = static_cast<const engine::Renderer*>(c.get());
            // Overlapping rigs can reach the same renderer twice; the first visit's entry stays.
            if (!r->drawsMesh() || PosedMatrix(r)) continue;
            const auto* mr = static_cast<const engine::MeshRenderer*>(r);
            if (posedSlots_.size() < (posed_.size() + 1) * 2) {
                posedSlots_.assign(std::max<std::size_t>(64, posedSlots_.size() * 2), {nullptr, -1});
                // assign() wiped the slots, so they are refilled from posed_. Slots hold indices
                // rather than pointers because posed_ may move when it grows.
                for (std::size_t k = 0; k < posed_.size(); ++k)
                    for (std::size_t i = HashPtr(posed_[k].renderer, posedSlots_.size() - 1);;
                         i = (i + 1) & (posedSlots_.size() - 1))
                        if (!posedSlots_[i].first) {
                            posedSlots_[i] = {posed_[k].renderer, static_cast<int>(k)};
                            break;
                        }
            }
            const std::size_t mask = posedSlots_.size() - 1;
            for (std::size_t i = HashPtr(mr, mask);; i = (i + 1) & mask)
                if (!posedSlots_[i].first) {
                    posedSlots_[i] = {mr, static_cast<int>(posed_.size())};
                    break;
                }
            posed_.push_back({mr, world});
        }
    for (const engine::GameObject* ch : o.children()) {
        // An inactive child cuts off its whole subtree, whereas a disabled renderer is skipped
        // without stopping the descent.
        if (!ch->activeSelf()) continue;
        const engine::Mat4* p = Find(ch);
        PoseBelow(*ch, world * (p ? *p : LocalMatrix(*ch)));
    }
}

const engine::Mat4* PoseTable::PosedMatrix(const engine::Renderer* r) const {
    if (posed_.empty()) return nullptr;
    const std::size_t mask = posedSlots_.size() - 1;
    for (std::size_t i = HashPtr(r, mask);; i = (i + 1) & mask) {
        if (posedSlots_[i].first == r) return &posed_[static_cast<std::size_t>(posedSlots_[i].second)].world;
        if (!posedSlots_[i].first) return nullptr;
    }
}

bool PoseTable::WorldMatrix(const engine::GameObject& obj, engine::Mat4& out) const {
    out = engine::Mat4(1.0f);
    // Climbs from the object to the root, multiplying each parent on the left, so the result is
    // root * ... * parent * obj. On false, out holds a partial product and must not be used.
    for (const engine::GameObject* o = &obj; o; o = o->parent()) {
        if (!o->activeSelf()) return false;
        const engine::Mat4* posed = Find(o);
        out = (posed ? *posed : LocalMatrix(*o)) * out;
    }
    return true;
}

}  // namespace render
