// The actions subsystem's operations on the local player, by their own
// names, that are not built yet: the use completions of cooking, crafting
// and construction, the attacks and their requests. Each does nothing and
// answers false.
#include "world/world.h"

bool YorvuWorld::FinishUseStep(int32_t) { return false; }
bool YorvuWorld::BeginAttack(int32_t) { return false; }
bool YorvuWorld::StartAttackAnimation(int32_t, int32_t) { return false; }
void YorvuWorld::ReleaseAttack(int32_t, bool, int32_t) {}
void YorvuWorld::SendAttack(int32_t) {}
void YorvuWorld::SendPlayerOffsetPosition() {}
void YorvuWorld::BeginCraftAction() {}
void YorvuWorld::BeginCookAction() {}
