// An animation: frames of one matrix per animated bone, played at 30 frames
// a second, with an optional root translation per frame and the events of
// its script.
#pragma once

#include "core/math/matrix4.h"
#include "core/math/vector3.h"
#include "core/text.h"
#include "world/collision/transform_math.h"

#include <cstdint>
#include <vector>

// One event of an animation's script. Types 1, 2 and 4 (a sound) are
// interpreted by the animation events; 6 is a hold point of the playback.
struct AnimationEvent {
    YTextShort text;
    int32_t type = 0;
    int32_t frame = 0;
    uint8_t fired = 0;  // set by the playback as the event fires in a pass
};

// Event types the playback itself looks at.
constexpr int32_t AnimationEventSound = 4;
constexpr int32_t AnimationEventHold = 6;

// Main thread, except while the world loader builds the first models.
class CharacterAnimation {
public:
    YTextLong name;           // as loaded, without extension
    int32_t id = 0;           // animation set x 10000 + base id
    int32_t frameCount = 0;
    int32_t boneCount = 0;
    uint8_t hasRootTranslation = 0;
    int32_t idleTime = 0;     // ms since last used; the world's table ages it

    std::vector<int32_t> frameBoneIds;       // frameCount x boneCount, kept as read
    std::vector<YMatrix4> matrices;          // frame-major: frame x boneCount + bone
    // QuaternionFromMatrix of each matrix, made once when the file is read;
    // empty for a table filled otherwise.
    std::vector<YQuaternion> quaternions;
    std::vector<YVector3> rootTranslations;  // one per frame, with the flag only
    std::vector<AnimationEvent> events;      // in file order
    // Fixed bone id of each of the file's bones in order, -1 for a name the
    // table lacks: entry k belongs to the k-th matrix of every frame.
    std::vector<int32_t> boneIdList;

    // Set once the missing matrix table has been reported.
    mutable uint8_t missingTableReported = 0;
};

// The matrix of a bone (position in boneIdList) in a frame. Out of range:
// reported, and the first matrix (the identity when there is no table).
const YMatrix4& GetBoneXForm(const CharacterAnimation& animation, int32_t frame, int32_t bone);

// QuaternionFromMatrix of the matrix GetBoneXForm gives (reported alike),
// from the table read with the file when there is one.
YQuaternion GetBoneQuaternion(const CharacterAnimation& animation, int32_t frame, int32_t bone);

// Fills the quaternion table from the matrices.
void FillBoneQuaternions(CharacterAnimation& animation);

// The root translation of a frame; zero without a table (silently) or for a
// frame out of range (reported).
const YVector3& GetRootTranslation(const CharacterAnimation& animation, int32_t frame);
