// What a decoded pick names in the world: the object of a grid slot's pick
// list (the ids the scene listed in the frame the id pass drew) looked up in
// the slot's table, or a creature of the world's list, each only within
// reach of the player. Main thread; takes the world's read hold and one
// sector lock itself.
#pragma once

#include "actions/picking/pick_ids.h"

#include <cstdint>
#include <vector>

class YorvuSelection;
class YorvuWorld;
class YObject;
class YorvuCreature;
struct YPosition;
struct YSectorObjects;

// Object reach: 50 units, 256 with the free camera; creatures always 50.
constexpr float PickReach = 50.0f;
constexpr float FreeCameraPickReach = 256.0f;

// The pick lists of a slot are its draw lists of the last scene render
// (the readback of frame n + 1 runs before that frame's render rebuilds
// them). Placed objects: the sector's own objects in view (static opaque
// list); other objects: the item-backed ones (dynamic opaque list, then the
// transparent list). The object id at a pick index, or -1 outside the list.
int32_t PickListCount(const YSectorObjects& objects, bool placed);
int32_t PickListId(const YSectorObjects& objects, bool placed, int32_t index);

// Whether an object of this kind is painted: kinds 8 and 9 only with the
// object-id display on.
bool IsPickableObjectKind(int32_t kind, bool showObjectIds);

// The id pass's painting: each pickable thing's id handed to Paint, then
// the thing drawn.
class PickPainter {
public:
    virtual ~PickPainter() = default;
    virtual void Paint(uint32_t id, bool creature) = 0;
    virtual void DrawObject(YObject& object) = 0;
    virtual void DrawCreature(YorvuCreature& creature) = 0;
};

// Paints the nine grid slots in order under the world's read hold, one
// sector lock at a time: the placed objects, the other objects (kind 14
// only in god mode), and the characters of the slot's draw list (shown, set
// up, not fallen). True when anything was drawn.
bool PaintPickables(YorvuWorld& world, bool showObjectIds, bool godMode, PickPainter& painter);

// Applies the target to the hover: found and within reach, the hover holds
// it (objects with their sector, creatures with the part code) and its
// highlight is set; anything missing or too far leaves the hover unchanged.
// True when the hover changed.
bool ApplyPick(YorvuWorld& world, const YPosition& player, bool freeCamera, const PickTarget& target,
               YorvuSelection& hover);
