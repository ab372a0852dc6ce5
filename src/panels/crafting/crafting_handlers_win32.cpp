// Crafting, construction, cooking and building windows reached from server messages.
// Not built yet: each handler does nothing.
#include "core/engine.h"

// The parameters stay unnamed because the empty body reads none of them.
void YorvuEngine::ServerSchemesChanged(int32_t) {}
void YorvuEngine::ServerCookSkill() {}
void YorvuEngine::RefreshCookPanel() {}
void YorvuEngine::ServerCookBookBegin() {}
void YorvuEngine::ServerCookBookFill(int32_t, int32_t) {}
void YorvuEngine::UpdateSetUsePanel(int32_t, int32_t, int32_t, uint8_t) {}
// Neither the bytes nor the uint32_t beside them is read, so nothing of the message is kept.
void YorvuEngine::ServerConstructSite(const uint8_t*, uint32_t) {}
void YorvuEngine::ServerCookRecipe(const uint8_t*, uint32_t) {}
void YorvuEngine::ServerItemName(const uint8_t*, uint32_t) {}
void YorvuEngine::ServerBuildingListAdd(const uint8_t*, uint32_t) {}
void YorvuEngine::ServerBuildingListClear() {}
void YorvuEngine::ServerBuildingListShow() {}
void YorvuEngine::ServerBuildingTip(int32_t) {}
void YorvuEngine::UpdateCraftSearch2021() {}
void YorvuEngine::UpdateCraftDetails() {}
// Answers false on every call, so a caller that tests the result takes its failure path.
bool YorvuEngine::UpdateConstructDetails() { return false; }
