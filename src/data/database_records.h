// Records of the game databases read from the "Source" pack, as the id
// tables of the game data hold them. A fresh record is all zero with empty
// texts.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/text.h"
#include "core/math/vector3.h"

// One object class ("data_object_client.csv").
struct ObjectClassRecord {
    int32_t classID = 0;
    int32_t CatID = 0;
    uint8_t ConMode = 0;  // 0 or 1
    YTextShort ClassName;    // the object's model and icon names are formed from it
    YTextShort DisplayName;  // shown to the player
    // Further meshes of the class.
    YTextShort ColName;
    YTextShort VolName;
    YTextShort RooName;
    YTextShort PlaceName;
    YTextShort MatchName;
    YTextShort SupportName;
    YTextShort TrussName;
    int32_t RClassID = 0;  // a related class
};

// An object shown fixed to an object of a class ("data_object_attached.csv").
struct AttachmentEntry {
    int32_t attachedClassID = 0;
    float unused = 0.0f;  // always 0
    // Relative to the object, in its frame before its yaw is applied.
    YVector3 offset;
};

// The attachments of one class, in file order.
using AttachmentList = std::vector<AttachmentEntry>;

// The sign board of a sign object ("data_object_signs.csv").
struct SignPlacement {
    int32_t classID = 0;
    float yawOffset = 0.0f;  // degrees
    YVector3 offset;
};

// Where an object of a class sits on a character in one group of equipment
// slots: position, then rotation as pitch, yaw, roll.
struct EquipmentBlock {
    YVector3 position;
    YVector3 rotation;
};

// The placements of one class ("data_equipment*.csv").
struct EquipmentRecord {
    static constexpr int32_t BlockCount = 14;

    int32_t classID = 0;
    YTextShort name;  // stored only
    EquipmentBlock blocks[BlockCount];
};

static_assert(sizeof(AttachmentEntry) == 20, "AttachmentEntry is five 32-bit values");
static_assert(sizeof(SignPlacement) == 20, "SignPlacement is five 32-bit values");
static_assert(sizeof(EquipmentBlock) == 24, "EquipmentBlock is six floats");
