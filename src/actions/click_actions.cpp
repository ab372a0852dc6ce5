// Commands 8 and 9: the left click selects what lies under the cursor (or
// clears the selection), the right click selects it and, within reach,
// asks the server to use it (request 143). Both hold the frame/input lock
// while they read the hover and the press target and change the selection.
#include "actions/movement_actions.h"

#include "actions/timed/action_requests.h"
#include "environment/selection/selection.h"
#include "entities/player.h"
#include "render/renderer.h"
#include "ui/input/virtual_keys.h"
#include "ui/interface.h"
#include "ui/windows/panel.h"
#include "world/world.h"
#include "world/world_object.h"

namespace {

constexpr int32_t UseMenuWindow = 117;
constexpr int32_t ConstructMoveWindow = 118;
constexpr int32_t ImmobilisedCondition = 62;
constexpr uint32_t FirstRevenantClass = 50004;

// A missing renderer, interface or panel is passed over, so callers need not know whether the
// window exists.
void ClosePanel(YorvuEngine& engine, int32_t id)
{
    DXInterface* ui = engine.renderer != nullptr ? engine.renderer->ui : nullptr;
    if (DXPanel* panel = ui != nullptr ? ui->FindPanel(id) : nullptr) {
        panel->open = 0;
        panel->active = 0;
    }
}

// Clears the selection, the player's use target and the use menu.
void ClearTargets(YorvuEngine& engine)
{
    if (engine.circleSelection != nullptr)
        engine.circleSelection->Clear();
    if (engine.player != nullptr)
        engine.player->ClearUseTarget();
    ClosePanel(engine, UseMenuWindow);
}

// False for a creature, for an empty selection and without a world: only objects are tested.
bool HasObjectAbove(YorvuEngine& engine, const YorvuSelection& source)
{
    return source.object != nullptr && engine.world != nullptr && engine.world->HasObjectAbove(*source.object);
}

// Request 143 for the selection's target: its id (the object's, else the
// creature's) and the class of the thing used.
bool SendInteract(YorvuEngine& engine, uint32_t classId)
{
    if (engine.world == nullptr || engine.circleSelection == nullptr)
        return false;
    // The id comes from the circle selection, not from the hover, so callers must select the
    // target before they call this.
    const UseRequest request = MakeUseRequest(engine.circleSelection->GetTargetId(), classId, 0);
    return engine.world->SendRequest(&request);
}

} // namespace

bool YorvuAction_Player_Action_Left::Run()
{
    YorvuEngine& e = m_engine;
    YScopedLock hold(&e.frameInputLock);
    YorvuPlayer* player = e.player;
    // The filter stands last, so a click refused for the player's state does not use up the
    // interval.
    if (player == nullptr || player->unconscious != 0 || player->busy != 0 || !PassesFilter(Now()))
        return false;
    YorvuCircleSelection* selection = e.circleSelection;
    const YorvuGlowSelection* hover = e.hoverSelection;
    if (selection == nullptr || hover == nullptr)
        return false;
    // With the free camera on, left shift held down makes the click clear; with it off, a hovered
    // object that has another object above it does.
    const bool clears = FreeCameraMode(e.options) != 0
                            ? e.keyNames.states[VirtualKey::LeftShift] == KeyNameTable::StateDown
                            : HasObjectAbove(e, *hover);
    if (clears || !hover->HasTarget()) {
        ClearTargets(e);
    } else if (hover->object != nullptr) {
        // The old target is cleared first, so that an object and a creature are not held side by
        // side; the creature test below depends on this.
        selection->Clear();
        selection->SelectObject(hover->object, hover->objectSector);
    } else {
        selection->Clear();
        selection->SelectCreature(hover->creature);
        selection->key = hover->key;
    }
    // Selecting an unconscious creature also sends the use request at once.
    if (selection->creature != nullptr && selection->creature->unconscious != 0)
        SendInteract(e, selection->creature->classId);
    ClosePanel(e, ConstructMoveWindow);
    return true;
}

bool YorvuAction_Player_Action_Right::Run()
{
    YorvuEngine& e = m_engine;
    YScopedLock hold(&e.frameInputLock);
    YorvuPlayer* player = e.player;
    if (player == nullptr || player->IsBusyForClick() || player->combatMode != 0 || !PassesFilter(Now()))
        return false;
    YorvuCircleSelection* selection = e.circleSelection;
    if (selection == nullptr || e.hoverSelection == nullptr || e.previousSelection == nullptr || e.world == nullptr)
        return false;
    // With nothing under the cursor the click falls back to the previous selection, whose target
    // may also be missing.
    const YorvuSelection& source = e.hoverSelection->HasTarget() ? *e.hoverSelection : *e.previousSelection;
    if (!source.HasTarget())
        return true;
    if (HasObjectAbove(e, source))
        return false;

    // The kind and type passed to the reach test: a creature keeps 2 and 0, an object replaces
    // both below.
    int32_t kind = 2;
    int32_t type = 0;
    uint32_t classId = 0;
    YPosition where;
    if (source.object != nullptr) {
        YObject& object = *source.object;
        classId = object.classId;
        type = object.kind;
        // An id of 0 or a class from 4330 to 4382 wins over the type: class 4350 of type 13 gives
        // 9, class 100 with a nonzero id and type 13 gives 13, and other types give 3.
        kind = object.id == 0 || (classId >= 4330 && classId <= 4382) ? 9 : (type == 13 ? 13 : 3);
        where.Assign(object);
        where.sector = source.objectSector;
        selection->Clear();
        selection->SelectObject(&object, source.objectSector);
    } else {
        YorvuCreature& creature = *source.creature;
        classId = creature.classId;
        where.Assign(creature.position);
        selection->Clear();
        selection->SelectCreature(&creature);
        selection->key = source.key;
        // The creature is already selected at this point, so the refusal stops the use but keeps
        // the selection.
        if (classId >= FirstRevenantClass && creature.health[1] > 0.0f)
            return false;
        // An unconscious creature skips the reach test below. The comma discards the send's
        // result, so the click counts as done either way.
        if (creature.unconscious != 0)
            return SendInteract(e, classId), true;
    }
    ClosePanel(e, ConstructMoveWindow);
    // The margin looks at the type before the kind: an object of type 13 with id 0 has kind 9 but
    // still gets 16, not 4.
    const float margin = type == 13 || type == 6 ? 16.0f : (kind == 9 ? 4.0f : 2.0f);
    // Out of reach, the new selection stays and no request goes out.
    if (!e.world->IsPlayerNearEntity(selection->GetTargetId(), kind, where, margin))
        return false;
    SendInteract(e, classId);
    return true;
}
