#include "world/trees/falling_tree.h"

#include "core/math/angles.h"
#include "core/math/float_math.h"
#include "world/read_write_lock.h"
#include "world/sectors/sector.h"
#include "world/world.h"
#include "world/world_object.h"

namespace {

// Calls visit for each object with this id in the grid sectors, slot order
// 0 to 8, under the read hold and one sector lock at a time; stops after the
// first sector holding it when stopAtFirst. True when some object was found.
template <typename Visit>
bool VisitTreeObjects(YorvuWorld& world, uint32_t id, bool stopAtFirst, Visit visit)
{
    bool found = false;
    world.ForEachGridSector([&](YorvuSector&, int32_t slot) {
        // Placed trees are item objects; the sector's own objects are
        // searched too.
        const YSectorObjects& objects = world.slotObjects[slot];
        for (const YObjectTable* table : {&objects.itemObjects, &objects.sectorObjects}) {
            YObject* const* entry = table->Find(static_cast<int32_t>(id));
            // A deactivated object keeps its table entry but not its id.
            if (entry != nullptr && *entry != nullptr && (*entry)->id == id) {
                visit(**entry);
                found = true;
                return !stopAtFirst;
            }
        }
        return true;
    });
    return found;
}

} // namespace

YorvuFallingTreeController::YorvuFallingTreeController(uint32_t treeId, YorvuWorld* treeWorld)
    : YorvuMoticController(treeId, treeWorld)
{
    if (world == nullptr)
        return;
    VisitTreeObjects(*world, entityId, false, [this](YObject& object) {
        savedPitch = object.pitch;
        object.pitch = -HalfPi;
    });
}

YorvuFallingTreeController::~YorvuFallingTreeController()
{
    if (world == nullptr)
        return;
    const float pitch = savedPitch;
    VisitTreeObjects(*world, entityId, false, [pitch](YObject& object) { object.pitch = pitch; });
}

bool YorvuFallingTreeController::Update(float dt)
{
    if (dt > 0.1f)
        dt = 0.1f;
    speed = StoredF(speed + StoredF(dt * 0.01f));
    progress = StoredF(progress - speed);
    if (progress < 0.1f && speed > 0.0f)
        speed = StoredF(speed - StoredF(dt * 0.006f));
    if (progress < 0.0f) {
        progress = 0.0f;
        if (speed > 0.0f) {
            ++bounces;
            speed = StoredF(-speed * 0.3f);
            if (bounces > 5)
                return false;
        }
    }
    const float pitch = StoredF(StoredF(StoredF(1.0f - progress) * savedPitch) - StoredF(progress * HalfPi));
    if (world == nullptr)
        return false;
    return VisitTreeObjects(*world, entityId, true, [pitch](YObject& object) { object.pitch = pitch; });
}
