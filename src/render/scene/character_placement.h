// What the character passes decide before a character is drawn: whether it
// is drawn at all (shown, alive, opaque enough, big enough on screen, not
// hidden by last frame's query, near enough), how much it fades, where a
// rider sits on its mount, and the world matrix; and for the local player
// which parts of it and of its death place the pass draws.
#pragma once

#include "core/math/matrix4.h"
#include "core/math/vector3.h"
#include "entities/animation/character_bone.h"

#include <cstdint>
#include <vector>

namespace CharacterPass {
// Characters farther than this from the eye (horizontally) are not drawn.
constexpr float DrawDistance = 128.0f;
// Issued queries and opaque-only passes leave out characters fainter than
// this.
constexpr float OpaqueMinimum = 0.8f;
// A rider sits this much of its scale lower than the seat point.
constexpr float SeatDrop = 0.38f;
} // namespace CharacterPass

// Seat bone on a mount: the local player sits on bone 4 of mounts of class
// 50024 and 50025 and on bone 3 of any other; other riders always on 3.
int32_t SeatBone(int32_t mountClassId, bool localPlayer);

// The rider's offset from its own position: the seat point (0, seat height
// of the mount's class, 0) through the final matrix of the mount's seat
// bone, times the mount's scale, turned about the vertical axis by the
// rider's yaw, lowered by the rider's scale x 0.38. Zero without the
// mount's bones or with a seat bone the skeleton lacks.
YVector3 SeatOffset(const std::vector<CharacterBone>* mountBones, int32_t seatBone, int32_t mountClassId,
                    float mountScale, float riderYaw, float riderScale);

// Scaling(scale) x RotationYawPitchRoll(yaw, pitch, 0) x Translation(position).
YMatrix4 CharacterWorldMatrix(float scale, float yaw, float pitch, const YVector3& position);

// The materials' alpha from the character's projected size: 1, or, for a
// character that carries no rider and is smaller than both fade sizes,
// (minimum - size) / (minimum - second fade size).
float CharacterFadeOpacity(bool carriesRider, float size, float minimumSize, float firstFadeSize,
                           float secondFadeSize);

// YorvuEngine::DrawWorldCharacter's reasons not to draw, in test order.
enum class CharacterSkip {
    None,
    NotShown,    // model not ready, not visible, or dead with its timer run out
    NoModel,
    TooFaint,    // below OpaqueMinimum with a query issued or opaque only
    TooSmall,    // projected size not above the world's minimum
    Occluded,    // last frame's query saw no pixel (counted as culled)
    TooFar,      // beyond DrawDistance from the eye
};

struct WorldCharacterCull {
    bool modelReady = true;
    bool visible = true;
    bool dead = false;
    float deathTimer = 0.0f;
    bool hasModel = true;
    float opacity = 1.0f;
    bool issueQuery = false;
    bool opaqueOnly = false;
    bool useQueries = false;
    // The player's own mount skips the size, query and distance tests.
    bool playersMount = false;
    bool sizeAboveMinimum = true;
    bool queryVisible = true;
    float horizontalDistance = 0.0f;
    bool playerInWorld = true;
};
// clearVisible is set when the character is too far and the player is in
// the world (its visible flag goes).
CharacterSkip CullWorldCharacter(const WorldCharacterCull& c, bool& clearVisible);
// The picking pass: the shown tests without the opacity, and the distance
// unless it is the player's mount.
CharacterSkip CullCharacterForPicking(const WorldCharacterCull& c);

// The local player's draw in one pass.
struct PlayerDrawInput {
    bool playerSwitch = true;
    int32_t freeCamera = 0;
    bool depthPass = false;
    bool opaqueOnly = false;
    bool translucentPass = false;
    bool dead = false;
    bool hasDeathPlace = false;
    float deathTimer = 0.0f;
    float skinOpacity = 1.0f;
    bool hasModel = true;
    bool secondTranslucency = false;
    int32_t bodyKind = 0;
    int32_t cameraMode = 1;  // 0 first person, 1 third person
    bool bodySwitch = true;
    bool nameSwitch = false;
    bool hasSun = true;
};
struct PlayerDrawPlan {
    // Nothing at all of the player in this pass.
    bool nothing = true;
    float opacity = 1.0f;
    float sizeFactor = 1.0f;
    // The model itself in this pass, switched to "Hidden" when translucent
    // outside depth passes.
    bool drawModel = false;
    bool hiddenTechnique = false;
    bool localLights = false;
    bool drawParts = false;
    bool skipHead = false;
    bool hairStates = false;
    bool drawName = false;
    // The body at the death place.
    bool drawDeathPlace = false;
};
PlayerDrawPlan PlanPlayerDraw(const PlayerDrawInput& in);
