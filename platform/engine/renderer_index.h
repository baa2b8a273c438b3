#pragma once
// Where the world's enabled renderers are, for culling. A renderer that has stood still for a few
// frames sits in a grid of cells over the ground plane with its world-space sphere worked out once;
// one that moves is kept in a short list of moving ones and looked at whole. A query tests each
// occupied cell's bounding sphere first, so what it costs follows what is in view and what moves,
// not how much of the city exists. Kept by the world as renderers are enabled, disabled and moved.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/types.h"

namespace engine {

class Renderer;

class RendererIndex {
  public:
    static constexpr float kCellSize = 64;   // metres
    static constexpr int kSettleFrames = 2;  // frames without a move before a renderer counts as still

    void Add(Renderer& r, std::uint64_t frame);
    void Remove(Renderer& r);
    // The renderer's world pose changed in `frame`.
    void Moved(Renderer& r, std::uint64_t frame);
    // Files the moving renderers that stood still long enough into the grid.
    void Settle(std::uint64_t frame);

    // Calls `visit(Renderer&)` for every renderer whose world sphere passes `test(centre, radius)`:
    // still ones cell by cell, then the moving ones.
    template <class Test, class Visit>
    void Query(const Test& test, const Visit& visit) const;

    std::size_t stillCount() const { return stillCount_; }
    std::size_t movingCount() const { return moving_.size(); }
    // The world-space sphere the index culls a renderer by (the bounds of its mesh, if it has one).
    static void Sphere(const Renderer& r, Vec3& centre, float& radius);

  private:
    struct Entry {
        Renderer* renderer;
        Vec3 centre;
        float radius;
    };
    struct Cell {
        std::vector<Entry> entries;
        Vec3 lo{1e30f}, hi{-1e30f};  // box round the entries' spheres (grows only)
        Vec3 centre{0};
        float radius = 0;
    };
    void File(Renderer& r);    // into the grid
    void Unfile(Renderer& r);  // out of the grid or the moving list

    Cell& CellOf(int index) { return index == kLargeCell ? large_ : cells_[static_cast<std::size_t>(index)]; }
    static constexpr int kLargeCell = -3;  // renderers larger than a cell
    static constexpr int kMoving = -1;

    std::vector<Cell> cells_;
    Cell large_;
    std::unordered_map<std::int64_t, int> cellAt_;
    std::vector<Renderer*> moving_;
    std::size_t stillCount_ = 0;
};

template <class Test, class Visit>
void RendererIndex::Query(const Test& test, const Visit& visit) const {
    auto cell = [&](const Cell& c) {
        if (c.entries.empty() || !test(c.centre, c.radius)) return;
        for (const Entry& e : c.entries)
            if (test(e.centre, e.radius)) visit(*e.renderer);
    };
    for (const Cell& c : cells_) cell(c);
    cell(large_);
    for (Renderer* r : moving_) {
        Vec3 centre;
        float radius;
        Sphere(*r, centre, radius);
        if (test(centre, radius)) visit(*r);
    }
}

}  // namespace engine
