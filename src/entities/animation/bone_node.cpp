/*
 * Builds, flattens and destroys trees of bone indices, using an explicit stack in place of
 * recursion. Build turns the parent links of the bones into nested child lists below a root whose
 * bone is already set, and CollectTreeOrder then lists the result so that later passes can walk a
 * flat array. A node owns its children by value, so moving or growing a child list moves the nodes
 * in it.
 */
#include "entities/animation/character_bone.h"

#include <cstddef>
#include <utility>

BoneNode::~BoneNode()
{
    // Unlink the subtree level by level so that destroying a node never
    // recurses into a long chain.
    std::vector<BoneNode> pending = std::move(children);
    while (!pending.empty()) {
        // The grandchildren are taken out first, so pop_back destroys a node whose own list is
        // empty and its destructor goes no deeper.
        std::vector<BoneNode> grandChildren = std::move(pending.back().children);
        pending.pop_back();
        for (BoneNode& child : grandChildren)
            pending.push_back(std::move(child));
    }
}

bool BoneNode::Build(const std::vector<CharacterBone>& bones, int32_t mode)
{
    if (mode != BoneTreeByPosition && mode != BoneTreeByRotation)
        return false;
    // Children of each bone, in bone order.
    const size_t count = bones.size();
    std::vector<std::vector<int32_t>> childrenOf(count);
    for (size_t i = 0; i < count; ++i) {
        const CharacterBone& b = bones[i];
        const int32_t parent = mode == BoneTreeByPosition ? b.positionParent : b.rotationParent;
        if (parent >= 0 && static_cast<size_t>(parent) < count)
            childrenOf[parent].push_back(static_cast<int32_t>(i));
    }
    std::vector<uint8_t> placed(count, 0);
    // On a false return the nodes created so far stay in place, so the tree is then incomplete.
    std::vector<BoneNode*> pending(1, this);
    while (!pending.empty()) {
        BoneNode* node = pending.back();
        pending.pop_back();
        node->children.clear();
        if (node->bone < 0 || static_cast<size_t>(node->bone) >= count)
            continue;
        if (placed[node->bone] != 0)
            return false;  // a cycle through this node
        placed[node->bone] = 1;
        const std::vector<int32_t>& kids = childrenOf[node->bone];
        // The list is filled completely before the addresses of its elements go onto the stack;
        // growing it afterwards could leave those pointers dangling.
        node->children.reserve(kids.size());
        for (int32_t child : kids)
            node->children.emplace_back(child);
        for (BoneNode& child : node->children)
            pending.push_back(&child);
    }
    return true;
}

void CollectTreeOrder(const BoneNode& root, std::vector<int32_t>& out)
{
    std::vector<const BoneNode*> pending(1, &root);
    while (!pending.empty()) {
        const BoneNode* node = pending.back();
        pending.pop_back();
        if (node->bone >= 0)
            out.push_back(node->bone);
        // Pushed last to first so that the first child is popped next: root 0 with children 1 and
        // 2, and 3 below 1, gives 0, 1, 3, 2.
        for (size_t i = node->children.size(); i-- > 0;)
            pending.push_back(&node->children[i]);
    }
}
