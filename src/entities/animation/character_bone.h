// One bone of a character's skeleton, and the nodes of the two bone trees
// (position and rotation parents) the pose walks.
#pragma once

#include "core/math/matrix4.h"
#include "core/math/vector3.h"

#include <cstdint>
#include <vector>

// Matrices are row-major and used with row vectors (translation in the last
// row). Each model holds its own copy of its skeleton's bones.
struct CharacterBone {
    int32_t boneId = -1;          // the file's first value; not used for matching
    int32_t positionParent = -1;  // bone whose position carries this one; -1 none
    int32_t rotationParent = -1;  // bone whose rotation this one inherits; -1 none
    YMatrix4 localRotation;       // the file's transform; the blended matrix after a pose
    YMatrix4 worldRotation;       // localRotation x the rotation parent's worldRotation
    YMatrix4 bindLocalRotation;   // the file's transform, for bones no animation drives
    YMatrix4 inverseBindMatrix;   // inverse of the bind world matrix
    YMatrix4 skinMatrix;          // inverseBindMatrix x worldMatrix: what skinned meshes use
    YVector3 baseTranslation;     // from the file, relative to the position parent
    YVector3 worldPosition;
    YMatrix4 worldMatrix;         // final world matrix of the bone
    YVector3 markerPosition;      // where attachments are placed
    // Set by the pose: the marker angles come from worldMatrix (a leaning
    // upper-body bone), else from skinMatrix.
    uint8_t markerFromWorld = 0;

    // The marker angles (pitch, yaw, roll 0): the Z row of skinMatrix (of
    // worldMatrix on a leaning bone) set to length 1, through
    // AnglesFromDirection. Taken from the matrices of the last pose when
    // read: nothing in the frame reads them.
    YVector3 MarkerAngles() const;
};

// Tree modes of BoneNode::Build.
constexpr int32_t BoneTreeByPosition = 0;
constexpr int32_t BoneTreeByRotation = 1;

// A node of a bone tree: a bone index and its children in bone order.
// Building, searching and destroying walk the tree without recursion, so a
// deep chain of bones cannot exhaust the stack.
class BoneNode {
public:
    BoneNode() = default;
    explicit BoneNode(int32_t bone_) : bone(bone_) {}
    ~BoneNode();
    BoneNode(BoneNode&&) = default;
    BoneNode& operator=(BoneNode&&) = default;
    BoneNode(const BoneNode&) = delete;
    BoneNode& operator=(const BoneNode&) = delete;

    // Creates the children of this node and of every node below it: the
    // bones whose parent of the mode's kind (BoneTreeByPosition or
    // BoneTreeByRotation) is the node's bone. False for any other mode, and
    // when the parent links lead back to a bone already placed (a cycle).
    bool Build(const std::vector<CharacterBone>& bones, int32_t mode);

    int32_t ChildCount() const { return static_cast<int32_t>(children.size()); }

    int32_t bone = -1;
    std::vector<BoneNode> children;
};

// Bone indices of the tree in pre-order: every parent before its children,
// children in order.
void CollectTreeOrder(const BoneNode& root, std::vector<int32_t>& out);
