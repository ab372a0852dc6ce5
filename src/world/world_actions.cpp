// The actions subsystem's operations on the local player, by their own
// names, that are not built yet: felling, plowing and terraforming and the
// use-code starters and completions other than crafting, cooking and
// construction (actions/timed/crafting/). Each does nothing and answers
// false.
#include "world/world.h"

bool YorvuWorld::StartGroundAction(int32_t) { return false; }
bool YorvuWorld::StartUseAction(int32_t useCode, int32_t, float) { return StartCraftingUse(useCode); }
bool YorvuWorld::FinishUseStep(int32_t useCode) { return FinishCraftingUse(useCode); }
void YorvuWorld::ReleaseAttack(int32_t, bool, int32_t) {}
