#pragma once
// A fast top-down rebuild of one of the broadphase's bounding-volume trees.

#include <btBulletCollisionCommon.h>

#include <vector>

namespace engine::physics_detail {

// A leaf of the tree with its centre, kept together so that the splits read memory in order.
struct TreeLeaf {
    btVector3 centre;
    btDbvtNode* node;
};

// Relinks the tree's own nodes into a balanced tree: every inner node splits its leaves at the
// median of their centres along the longest extent. The leaves (which the broadphase's proxies point
// at) stay the same nodes; so do the inner ones, reused. The scratch vectors keep their storage.
void RebuildTopDown(btDbvt& tree, std::vector<TreeLeaf>& leaves, std::vector<btDbvtNode*>& inner);

}  // namespace engine::physics_detail
