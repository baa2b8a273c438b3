#pragma once
// Tells cheaply whether an object's world pose may have changed since the last look, without working
// the pose out: it compares the local transforms and parents of the object and its ancestors with
// the values seen last time. Ancestors shared by many watched objects (a city's groups) are looked
// at once per look-round. Private to the platform library.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/object.h"

namespace engine::physics_detail {

class TransformWatch {
  public:
    // Starts watching `obj` (and its ancestors); returns its handle. Each Watch needs one Unwatch.
    int Watch(GameObject& obj);
    void Unwatch(int handle);
    // Starts a look-round: every node is looked at again, at most once per round.
    void NextRound() { ++round_; }
    // Whether the local transform or parent of the object or of any ancestor changed since the
    // previous round in which this was asked (true the first time).
    bool Moved(int handle);
    std::size_t nodeCount() const { return map_.size(); }

  private:
    struct Node {
        GameObject* obj = nullptr;
        GameObject* parentObj = nullptr;
        int parent = -1;  // node of the parent, or −1 at a root
        int refs = 0;     // watchers and child nodes
        Vec3 localPosition{0.0f};
        Quat localRotation{1, 0, 0, 0};
        Vec3 localScale{1.0f};
        std::uint32_t seenRound = 0;
        bool moved = true;
    };
    int Acquire(GameObject* obj);
    void Release(int index);

    std::vector<Node> nodes_;
    std::vector<int> free_;
    using Map = std::unordered_map<GameObject*, int>;
    Map map_;
    // Nodes of erased map entries, reused by the next insertion: watching and unwatching the same
    // few colliders over and over (passengers boarding) allocates nothing.
    std::vector<Map::node_type> spareNodes_;
    std::uint32_t round_ = 1;
};

}  // namespace engine::physics_detail
