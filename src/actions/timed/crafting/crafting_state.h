// What the construction, crafting and cooking windows choose and the steps
// read: the selected construction scheme and its placement, the open site,
// the crafting selection and its repeat count, the cooking recipe and its
// count. A member of the local player; main thread under the engine lock.
#pragma once

#include "core/text.h"
#include "data/records/scheme_record.h"
#include "world/position.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// The selected cooking recipe as request 85 carries it (80 bytes):
//   0 3 x i32 | 12 name char[64] | 76 i32
struct SmallNamedRecord {
    int32_t leading[3] = {};
    char name[64] = {};
    int32_t trailing = 0;
};
static_assert(sizeof(SmallNamedRecord) == 80, "the recipe record is 80 bytes");

#pragma pack(pop)

// The crafting window's choice: the fields of its request (76) that the
// crafting step sends again.
struct CraftSelection {
    int32_t schemeId = 0;
    int32_t productClass = 0;
    int32_t productFlags = 0;
    // The product must be set down in the world (it gets a placement).
    bool needsPlacement = false;
    int32_t secondId = 0;
    int32_t tools[SchemeRecord::SlotCount] = {};
    int32_t materials[SchemeRecord::SlotCount] = {};
};

struct YCraftingState {
    static constexpr int32_t SiteMaterialCount = 5;

    // Kept by the player's update: the name of the fire nearby, empty when
    // none is near.
    YTextShort nearbyFire;

    // The selected construction scheme (id 0: none) and where it goes.
    SchemeRecord scheme;
    YPosition placement;
    bool snapToGround = false;
    float moveUnit = 0.1f;
    // Ahead of the player; the list window steps it by 0.1 within 0-2.5.
    float placementDistance = 1.0f;

    // The open construction site (object id 0: none); its scheme id is the
    // player's constructionScheme.
    int32_t siteObjectId = 0;
    int32_t siteMaterials[SiteMaterialCount] = {};

    // The construction list: selected row (-1 none) and its refresh mark.
    int32_t listRow = -1;
    bool listRefresh = false;

    CraftSelection craft;
    int32_t craftCount = 1;
    int32_t craftRemaining = 0;
    bool craftDue = false;
    bool craftRefresh = false;

    SmallNamedRecord recipe;
    // 1 up to cookMaximum.
    int32_t cookCount = 1;
    int32_t cookMaximum = 1;
    // Set by the first cooking start; stays set for the player's life.
    int32_t cookArmed = 0;
    bool cookDue = false;
};
