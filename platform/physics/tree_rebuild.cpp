/*
 * Rebuilds a bounding-volume tree from its own nodes. RebuildTopDown gathers the leaves and inner
 * nodes into the scratch vectors, then Build splits the leaves recursively and takes an inner node
 * off the list for each split. Volumes are merged on the way back up, once both children are
 * finished.
 */
#include "platform/physics/tree_rebuild.h"

#include <algorithm>

namespace engine::physics_detail {

namespace {

btDbvtNode* Build(TreeLeaf* first, TreeLeaf* last, btDbvtNode* parent, std::vector<btDbvtNode*>& inner) {
    if (last - first == 1) {
        first->node->parent = parent;
        return first->node;
    }
    btVector3 lo = first->centre, hi = lo;
    for (const TreeLeaf* l = first + 1; l != last; ++l) {
        lo.setMin(l->centre);
        hi.setMax(l->centre);
    }
    const int axis = (hi - lo).maxAxis();
    // Five leaves split into two and three; with at least two leaves here, neither half is empty.
    TreeLeaf* mid = first + (last - first) / 2;
    std::nth_element(first, mid, last, [axis](const TreeLeaf& a, const TreeLeaf& b) {
        return a.centre[axis] < b.centre[axis];
    });
    btDbvtNode* node = inner.back();
    inner.pop_back();
    node->parent = parent;
    node->childs[0] = Build(first, mid, node, inner);
    node->childs[1] = Build(mid, last, node, inner);
    Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
    return node;
}

}  // namespace

void RebuildTopDown(btDbvt& tree, std::vector<TreeLeaf>& leaves, std::vector<btDbvtNode*>& inner) {
    if (!tree.m_root || tree.m_root->isleaf()) return;
    leaves.clear();
    inner.clear();
    inner.push_back(tree.m_root);
    // The list doubles as the queue of nodes still to visit, so it is walked by index while it
    // grows.
    for (std::size_t i = 0; i < inner.size(); ++i)
        for (btDbvtNode* ch : inner[i]->childs) {
            if (ch->isleaf())
                leaves.push_back(TreeLeaf{ch->volume.Center(), ch});
            else
                inner.push_back(ch);
        }
    // Every inner node of the tree has two children, so there is one fewer than there are leaves.
    if (inner.size() + 1 != leaves.size()) return;
    // The check above guarantees a node for each split: four leaves need three.
    tree.m_root = Build(leaves.data(), leaves.data() + leaves.size(), nullptr, inner);
    tree.m_opath = 0;
}

}  // namespace engine::physics_detail
