/*
 * Builds the crafting, cooking and construction requests from the player's selections without
 * sending them or changing any state. Each builder returns a finished value, which the step code
 * passes on to SendRequest. Ids are kept signed in the game state and cast to unsigned for the
 * message.
 */
#include "actions/timed/crafting/crafting_requests.h"

#include "net/session_messages.h"

#include <cstring>

namespace {

// Where the site's five material item ids go in request 82's scheme bytes
// (the record's first component slots, offsets 92-108 of the request).
constexpr size_t SiteMaterialsAt = 64;

} // namespace

CraftStepRequest MakeCraftStepRequest(const CraftSelection& selection)
{
    CraftStepRequest request{};
    request.header = MakeMessageHeader(CraftStepRequestId, sizeof request);
    request.schemeId = static_cast<uint32_t>(selection.schemeId);
    request.secondId = static_cast<uint32_t>(selection.secondId);
    // SlotCount bounds both request arrays, which hold five entries each, so it must not grow past
    // 5 without them.
    for (int32_t i = 0; i < SchemeRecord::SlotCount; ++i) {
        request.tools[i] = static_cast<uint32_t>(selection.tools[i]);
        request.materials[i] = static_cast<uint32_t>(selection.materials[i]);
    }
    return request;
}

CookStepRequest MakeCookStepRequest(const SmallNamedRecord& recipe)
{
    CookStepRequest request{};
    request.header = MakeMessageHeader(CookStepRequestId, sizeof request);
    request.recipe = recipe;
    return request;
}

ConstructRequest MakePlaceProjectRequest(int32_t schemeId, const YPosition& placement)
{
    ConstructRequest request;
    request.subCode = PlaceProjectCode;
    request.placementId = static_cast<uint32_t>(schemeId);
    request.position = placement;
    return request;
}

ConstructRequest MakeBuildSiteRequest(int32_t siteId, const int32_t (&materials)[YCraftingState::SiteMaterialCount])
{
    ConstructRequest request;
    request.subCode = BuildSiteCode;
    request.objectId = static_cast<uint32_t>(siteId);
    // The parameter is a reference to the whole array, so sizeof gives all its bytes; as a plain
    // pointer it would give only the pointer's size.
    std::memcpy(request.scheme + SiteMaterialsAt, materials, sizeof materials);
    return request;
}
