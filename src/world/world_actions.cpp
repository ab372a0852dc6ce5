// The actions subsystem's operations on the local player, by their own
// names, that are not built yet: the release of a charged attack. It does
// nothing.
#include "world/world.h"

void YorvuWorld::ReleaseAttack(int32_t, bool, int32_t) {}
