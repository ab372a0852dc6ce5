// The order and settings of a character's mesh draws, and its attachments
// with the bones they ride on: decided from the model alone, so the device
// code only carries them out.
#pragma once

#include "entities/animation/character.h"

#include <cstdint>

// Where a draw's textures come from: the part's first set (and none), or
// the four shape sets of a skin slot.
enum class CharacterTextureSource : uint8_t { Part, Shapes };
// Its tint: the record's own colour, the skin colour, or white.
enum class CharacterTint : uint8_t { Own, Skin, White };

struct CharacterDrawStep {
    CharacterPartRecord* record = nullptr;
    // Set "partIndex" to partSlot / 255 before the draw; -1 leaves it.
    int32_t partSlot = -1;
    CharacterTextureSource textures = CharacterTextureSource::Part;
    // Hair and beard: textures 1 to 3 are texture 0.
    bool repeatFirstTexture = false;
    CharacterTint tint = CharacterTint::Own;
    bool keepStates = true;
    bool alpha = false;
};

// 13 part slots with their second layer and skin, hair, beard, and 10
// equipment slots with their second layer.
constexpr int32_t CharacterDrawStepMax = 13 * 3 + 2 + 10 * 2;

struct CharacterDrawPlan {
    CharacterDrawStep steps[CharacterDrawStepMax];
    int32_t count = 0;
};

// The mesh draws of a character in order. meshCount is the length of the
// character mesh list: a record whose mesh index is not below it is not
// drawn (and a part slot with such an index draws neither its layers nor
// its skin). hairStates lets the hair and beard set their render states.
void PlanCharacterDraw(Character& character, int32_t meshCount, bool drawParts, bool skipHead,
                       bool hairStates, CharacterDrawPlan& plan);

// Attachment numbers 23 to 37 are the entries of Character::attached.
constexpr int32_t FirstAttachmentNumber = 23;
constexpr int32_t CharacterAttachmentDrawMax = 15;

struct CharacterAttachmentDraw {
    int32_t entry = 0;  // index into Character::attached
    int32_t bone = -1;  // skeleton bone index; -1 none
};

struct CharacterAttachmentPlan {
    CharacterAttachmentDraw draws[CharacterAttachmentDrawMax];
    int32_t count = 0;
};

// Sets the first attachment switch (drawAttachmentA) when attachment 36 is
// empty and clears it otherwise, then lists the present attachments in draw
// order with their bones. A bone the skeleton (boneCount bones) does not
// have is dropped: the attachment is placed as one without a bone.
void PlanCharacterAttachments(Character& character, int32_t boneCount, CharacterAttachmentPlan& plan);
