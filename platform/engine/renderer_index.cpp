/*
 * Keeps each indexed renderer either in the list of moving ones or in a grid cell. Add and Moved
 * put it in the list, Settle files it into the grid once it has rested, and Unfile takes it out of
 * either. The renderer stores its own cell and slot, which must match its place after every
 * change. The index holds raw pointers, so Remove must come before a renderer is destroyed.
 */
#include "platform/engine/renderer_index.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/render_data.h"

namespace engine {

void RendererIndex::Sphere(const Renderer& r, Vec3& centre, float& radius) {
    Vec3 lo = r.boundsMin, hi = r.boundsMax;
    if (r.drawsMesh()) {
        const auto& mr = static_cast<const MeshRenderer&>(r);
        if (mr.mesh) lo = mr.mesh->boundsMin, hi = mr.mesh->boundsMax;
    }
    const Mat4& m = r.go().localToWorld();
    centre = Vec3(m * Vec4((lo + hi) * 0.5f, 1));
    // The matrix columns' lengths are the axis scales; taking the largest keeps the sphere round
    // the bounds at any rotation.
    const float scale = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
    radius = glm::length(hi - lo) * 0.5f * scale;
}

void RendererIndex::Add(Renderer& r, std::uint64_t frame) {
    if (r.indexCell_ != Renderer::kNotIndexed) return;
    r.indexCell_ = kMoving;
    r.indexSlot_ = static_cast<int>(moving_.size());
    r.lastMoved_ = frame;
    moving_.push_back(&r);
}

void RendererIndex::Remove(Renderer& r) {
    Unfile(r);
    r.indexCell_ = Renderer::kNotIndexed;
}

void RendererIndex::Moved(Renderer& r, std::uint64_t frame) {
    r.lastMoved_ = frame;
    // One already in the list only needs its frame refreshed.
    if (r.indexCell_ == kMoving || r.indexCell_ == Renderer::kNotIndexed) return;
    Unfile(r);
    r.indexCell_ = kMoving;
    r.indexSlot_ = static_cast<int>(moving_.size());
    moving_.push_back(&r);
}

void RendererIndex::Settle(std::uint64_t frame) {
    for (std::size_t i = 0; i < moving_.size();) {
        Renderer& r = *moving_[i];
        // With kSettleFrames = 2, a move in frame 10 keeps it here in frame 11 and files it in
        // frame 12.
        if (frame < r.lastMoved_ + kSettleFrames) {
            ++i;
            continue;
        }
        Unfile(r);  // the last one takes slot i
        File(r);
    }
}

void RendererIndex::Unfile(Renderer& r) {
    if (r.indexCell_ == kMoving) {
        const auto slot = static_cast<std::size_t>(r.indexSlot_);
        // Filling the gap with the last entry avoids shifting the rest, but that entry's stored
        // slot must follow.
        moving_[slot] = moving_.back();
        moving_[slot]->indexSlot_ = r.indexSlot_;
        moving_.pop_back();
    } else if (r.indexCell_ != Renderer::kNotIndexed) {
        auto& entries = CellOf(r.indexCell_).entries;
        const auto slot = static_cast<std::size_t>(r.indexSlot_);
        entries[slot] = entries.back();
        entries[slot].renderer->indexSlot_ = r.indexSlot_;
        entries.pop_back();
        --stillCount_;
    }
    r.indexCell_ = Renderer::kNotIndexed;
    r.indexSlot_ = -1;
}

void RendererIndex::File(Renderer& r) {
    Entry e{&r, Vec3(0), 0};
    Sphere(r, e.centre, e.radius);
    int index = kLargeCell;
    if (e.radius <= kCellSize) {
        const auto cx = static_cast<std::int64_t>(std::floor(e.centre.x / kCellSize));
        const auto cz = static_cast<std::int64_t>(std::floor(e.centre.z / kCellSize));
        // The mask stops a negative cz from spilling into the cx half: x = 130, z = -10 gives cx =
        // 2, cz = -1.
        const std::int64_t key = (cx << 32) ^ (cz & 0xffffffff);
        // The size before emplace_back is the new cell's index.
        auto [it, fresh] = cellAt_.try_emplace(key, static_cast<int>(cells_.size()));
        if (fresh) cells_.emplace_back();
        index = it->second;
    }
    Cell& c = CellOf(index);
    // The box takes in whole spheres, since one filed by its centre may reach past the cell's
    // edges.
    c.lo = glm::min(c.lo, e.centre - Vec3(e.radius));
    c.hi = glm::max(c.hi, e.centre + Vec3(e.radius));
    c.centre = (c.lo + c.hi) * 0.5f;
    c.radius = glm::length(c.hi - c.lo) * 0.5f;
    r.indexCell_ = index;
    r.indexSlot_ = static_cast<int>(c.entries.size());
    c.entries.push_back(e);
    ++stillCount_;
}

}  // namespace engine
