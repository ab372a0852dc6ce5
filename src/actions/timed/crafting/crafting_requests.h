// The requests of the construction, crafting and cooking steps, each built
// whole by its one builder (request 79 is laid out in net/requests/confirm_requests.h,
// request 82 in entities/construction/construct_request.h).
#pragma once

#include "actions/timed/crafting/crafting_state.h"
#include "entities/construction/construct_request.h"
#include "net/message_header.h"
#include "world/position.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// Request 78, one crafting step (88 bytes):
//   0 header (id 78, length 88) | 12 u32 scheme id | 16 u32 second id |
//   20 5 x u32 tool item ids | 40 5 x u32 material item ids |
//   60 YPosition placement of the product (zero when it needs none)
struct CraftStepRequest {
    YMessageHeader header;
    uint32_t schemeId;
    uint32_t secondId;
    uint32_t tools[5];
    uint32_t materials[5];
    YPosition placement;
};
static_assert(sizeof(CraftStepRequest) == 88, "request 78 is 88 bytes");
static_assert(offsetof(CraftStepRequest, tools) == 20 && offsetof(CraftStepRequest, materials) == 40 &&
                  offsetof(CraftStepRequest, placement) == 60,
              "request 78 field offsets");

// Request 85, one cooking step (128 bytes):
//   0 header (id 85, length 128) | 12 u32 0 | 16 the recipe (80 bytes) |
//   96 32 zero bytes
struct CookStepRequest {
    YMessageHeader header;
    uint32_t zero;
    SmallNamedRecord recipe;
    uint8_t tail[32];
};
static_assert(sizeof(CookStepRequest) == 128, "request 85 is 128 bytes");
static_assert(offsetof(CookStepRequest, recipe) == 16 && offsetof(CookStepRequest, tail) == 96,
              "request 85 field offsets");

#pragma pack(pop)

constexpr uint16_t CraftStepRequestId = 78;
constexpr uint16_t CookStepRequestId = 85;
// Request 82's sub-codes sent by the steps.
constexpr uint32_t PlaceProjectCode = 121;
constexpr uint32_t BuildSiteCode = 127;

CraftStepRequest MakeCraftStepRequest(const CraftSelection& selection);
CookStepRequest MakeCookStepRequest(const SmallNamedRecord& recipe);
// Request 82, sub-code 121: the scheme id at 16, the scheme's placement at
// 1628; everything else 0.
ConstructRequest MakePlaceProjectRequest(int32_t schemeId, const YPosition& placement);
// Request 82, sub-code 127: the site's object id at 20 and its five
// material item ids at 92-108; everything else 0.
ConstructRequest MakeBuildSiteRequest(int32_t siteId, const int32_t (&materials)[YCraftingState::SiteMaterialCount]);
