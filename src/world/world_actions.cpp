// The actions subsystem's operations on the local player, by their own
// names. The timed actions, the attacks and their requests belong to the
// actions subsystem, which is not built yet: each does nothing and answers
// false.
#include "world/world.h"

void YorvuWorld::AdvanceAction(float) {}
void YorvuWorld::SendPlayerReport83(float, int32_t) {}
void YorvuWorld::RefreshHandItems() {}
bool YorvuWorld::BeginAttack(int32_t) { return false; }
bool YorvuWorld::StartAttackAnimation(int32_t, int32_t) { return false; }
void YorvuWorld::ReleaseAttack(int32_t, bool, int32_t) {}
void YorvuWorld::SendAttack(int32_t) {}
void YorvuWorld::SendPlayerOffsetPosition() {}
void YorvuWorld::BeginCraftAction() {}
void YorvuWorld::BeginCookAction() {}
