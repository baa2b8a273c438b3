/*
 * Keeps a reference-counted table of nodes for watched objects and their ancestors, and tells
 * whether a transform or parent link differs from the copy held in the node. Watch acquires the
 * chain from an object up to its root, Moved climbs that chain and refreshes the copies, and
 * Unwatch gives the chain back. Nodes are named by index, so freed slots can be handed out again
 * and the table may grow.
 */
#include "platform/physics/transform_watch.h"

namespace engine::physics_detail {

int TransformWatch::Acquire(GameObject* obj) {
    auto it = map_.find(obj);
    if (it != map_.end()) {
        // An existing node already holds its one reference on its parent, so the chain above is
        // left alone.
        ++nodes_[static_cast<std::size_t>(it->second)].refs;
        return it->second;
    }
    int parent = obj->parent() ? Acquire(obj->parent()) : -1;
    int index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<int>(nodes_.size());
        nodes_.emplace_back();
    }
    Node& n = nodes_[static_cast<std::size_t>(index)];
    n = Node{};
    n.obj = obj;
    n.parentObj = obj->parent();
    n.parent = parent;
    n.refs = 1;
    n.localPosition = obj->localPosition;
    n.localRotation = obj->localRotation;
    n.localScale = obj->localScale;
    if (spareNodes_.empty()) {
        map_.emplace(obj, index);
    } else {
        Map::node_type node = std::move(spareNodes_.back());
        spareNodes_.pop_back();
        node.key() = obj;
        node.mapped() = index;
        map_.insert(std::move(node));
    }
    return index;
}

void TransformWatch::Release(int index) {
    while (index >= 0) {
        Node& n = nodes_[static_cast<std::size_t>(index)];
        // A node gives back its reference on the parent only when its own count reaches zero, so
        // the climb stops at the first ancestor still in use.
        if (--n.refs > 0) return;
        int parent = n.parent;
        if (auto it = map_.find(n.obj); it != map_.end()) spareNodes_.push_back(map_.extract(it));
        n.obj = n.parentObj = nullptr;
        free_.push_back(index);
        index = parent;
    }
}

int TransformWatch::Watch(GameObject& obj) {
    return Acquire(&obj);
}

void TransformWatch::Unwatch(int handle) {
    if (handle >= 0) Release(handle);
}

bool TransformWatch::Moved(int handle) {
    if (handle < 0) return true;
    // Indices, not references: acquiring a new parent may grow the table.
    const auto at = [this](int i) -> Node& { return nodes_[static_cast<std::size_t>(i)]; };
    if (at(handle).seenRound == round_) return at(handle).moved;
    GameObject* obj = at(handle).obj;
    bool moved = at(handle).seenRound == 0;  // first look since watching began
    if (obj->parent() != at(handle).parentObj) {
        // Re-parented: follow the new chain from now on.
        const int oldParent = at(handle).parent;
        // The new chain is acquired before the old one is released, so ancestors common to both
        // keep their nodes and stored values.
        const int newParent = obj->parent() ? Acquire(obj->parent()) : -1;
        at(handle).parentObj = obj->parent();
        at(handle).parent = newParent;
        Release(oldParent);
        moved = true;
    }
    Node& self = at(handle);
    if (self.localPosition != obj->localPosition || self.localRotation != obj->localRotation ||
        self.localScale != obj->localScale) {
        self.localPosition = obj->localPosition;
        self.localRotation = obj->localRotation;
        self.localScale = obj->localScale;
        moved = true;
    }
    const int parent = self.parent;
    // The parent is asked even when this node has moved already; otherwise its stale copy would
    // report the same change again next round.
    if (parent >= 0 && Moved(parent)) moved = true;
    at(handle).seenRound = round_;
    at(handle).moved = moved;
    return moved;
}

}  // namespace engine::physics_detail
