// The five action bars (combat, skills with the tool belt, packs, resource,
// crafts), each a horizontal window (odd id) and a vertical one (even id):
// their builder, the key labels written from the key bindings, the tool-belt
// refresh after the server's messages 16 and 118, and the bar keys' run of a
// slot.
#include "core/engine.h"

#include "actions/dialog_actions.h"
#include "data/game_data.h"
#include "entities/player.h"
#include "panels/hud/hud_window_place.h"
#include "panels/hud/items/item_drag.h"
#include "panels/hud/tool_belt.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/button.h"
#include "ui/windows/hud_windows.h"
#include "ui/windows/panel.h"

#include "core/text.h"

#include <cctype>
#include <cstring>

namespace {

constexpr const char* InvisibleIcon = "icon_invis";
// Serves as a slot name as well as a texture: RunActionBarSlot refuses a slot whose name equals
// it.
constexpr const char* BlankIcon = "icon_blank";
constexpr int32_t SkillsBarHorizontal = 15;
constexpr int32_t SkillsBarVertical = 16;

// Sizes are unscaled units that AddBarWindow multiplies by the interface scale. The inner size
// gives both the mouse area and the drag area.
struct BarWindow {
    int32_t id;
    const char* name;
    const char* texture;
    float width;
    float height;
    float innerWidth;
    float innerHeight;
    int32_t slots;
};

// Each horizontal window is followed by its vertical twin at id + 1. AddBarWindow reads the
// direction from the lowest bit of the id, and UpdateActionBarKeyLabels finds the twin by adding
// one, so new ids must keep this pairing.
const BarWindow BarWindows[] = {
    {13, "ActionCombatHor", "panel_action_combat_hor", 256, 64, 248, 50, 5},
    {14, "ActionCombatVer", "panel_action_combat_ver", 64, 256, 50, 244, 5},
    {15, "ActionSkillsHor", "panel_action_skills_hor", 256, 64, 248, 50, 5},
    {16, "ActionSkillsVer", "panel_action_skills_ver", 64, 256, 50, 244, 5},
    {17, "ActionPacksHor", "panel_action_packs_hor", 384, 64, 348, 50, 7},
    {18, "ActionPacksVer", "panel_action_packs_ver", 64, 384, 50, 348, 7},
    {19, "ActionResourceHor", "panel_blank", 342, 50, 342, 50, 7},
    {20, "ActionResourceVer", "panel_blank", 50, 342, 50, 342, 7},
    {21, "ActionCraftsHor", "panel_blank", 548, 50, 548, 50, 11},
    {22, "ActionCraftsVer", "panel_blank", 50, 548, 50, 548, 11},
};

// None leaves the slot without a command, Action makes a YorvuAction_Action from kind and id, and
// Gather makes a command that gets the slot's index.
enum class Use { None, Action, Gather };
// Picks the first texture and name: Skill derives both from the skill's name, Hint pairs the
// invisible icon with the tool-belt hint, Blank uses the blank icon for both, and Invisible leaves
// the name empty.
enum class Look { Invisible, Blank, Skill, Hint };

// One slot of a bar: its slot number, whether it drags, its use command
// (kind and id of YorvuAction_Action), how it looks at first, and the
// command whose bound key labels it (-1 none).
struct SlotRow {
    int32_t slotNumber;
    bool drag;
    Use use;
    int32_t kind;
    int32_t id;
    Look look;
    int32_t keyCommand;
    // This flag goes to the command, while disabledSlot goes to the button itself. ShowToolSlot
    // later changes only the command's flag.
    bool disabledUse;
    bool disabledSlot;
};

// Slots 0 and 1 can be dragged from and start without a command; slot 4 has a fixed skill. Slots 2
// and 3 reach the default row, which is disabled and has no key.
SlotRow CombatSlot(int32_t i)
{
    switch (i) {
    case 0:
        return {32, true, Use::None, 0, 0, Look::Invisible, 28, false, false};
    case 1:
        return {33, true, Use::None, 0, 0, Look::Invisible, 29, false, false};
    case 4:
        return {99, false, Use::Action, 2, 82, Look::Skill, 54, false, false};
    default:
        return {99, false, Use::None, 0, 0, Look::Invisible, -1, false, true};
    }
}

// The command starts disabled, and ShowToolSlot enables it for places 0 to 3 once an entry
// arrives. Those places take key commands 50 to 53; place 4 has none.
SlotRow SkillsSlot(int32_t i)
{
    const int32_t kinds[ToolBeltPlaceCount] = {1, 1, 3, 1, 1};
    return {0, true, Use::Action, kinds[i], ToolBeltSkills[i], Look::Hint, i < 4 ? 50 + i : -1, true, false};
}

SlotRow PacksSlot(int32_t i)
{
    // Slots 0 to 6 get the numbers 31, 26, 27, 28, 29, 30 and 34: only the two ends break the 25 +
    // i run.
    const int32_t number = i == 0 ? 31 : i == 6 ? 34 : 25 + i;
    return {number, true, Use::Action, i == 0 ? 11 : 10, 0, Look::Invisible, -1, false, false};
}

// Key commands run from 55 to 61 over the seven slots, directly below the 62 at which CraftsSlot
// begins.
SlotRow ResourceSlot(int32_t i)
{
    if (i < 2)
        return {0, false, Use::Action, 1, i == 0 ? 57 : 53, Look::Skill, 55 + i, false, false};
    return {0, false, Use::Gather, 0, 0, Look::Blank, 55 + i, false, false};
}

// Eleven slots take key commands 62 to 72. Kind and id are zero, and the blank name keeps
// RunActionBarSlot from running a slot as first built.
SlotRow CraftsSlot(int32_t i) { return {0, false, Use::Action, 0, 0, Look::Blank, 62 + i, false, false}; }

// Both directions of a bar share one row function, so a slot behaves alike in either window. Any
// id outside 13 to 20 gets the crafts row.
SlotRow SlotOf(int32_t windowId, int32_t i)
{
    switch (windowId) {
    case 13:
    case 14:
        return CombatSlot(i);
    case 15:
    case 16:
        return SkillsSlot(i);
    case 17:
    case 18:
        return PacksSlot(i);
    case 19:
    case 20:
        return ResourceSlot(i);
    default:
        return CraftsSlot(i);
    }
}

// "icon_skill_" + the skill's name without blanks, lower-cased.
YTextShort SkillIcon(const YTextShort& skillName)
{
    // A skill named "Two Words" gives "icon_skill_twowords".
    YTextShort icon("icon_skill_");
    char one[2] = {0, 0};
    for (const char* c = skillName.c_str(); *c != '\0'; ++c) {
        if (*c == ' ')
            continue;
        // The cast to unsigned char matters: std::tolower has undefined behaviour for negative
        // values, which a plain char above 127 can be.
        one[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        icon.Append(one);
    }
    return icon;
}

void SetKeyLabel(YorvuEngine& engine, DXButton& slot, int32_t command, bool changeShown, bool shown)
{
    int32_t key = engine.keyBindings.FindKey(command);
    // A command without a bound key is labelled with the name of key 0.
    if (key < 0)
        key = 0;
    // The flag is read before SetSubText and written back afterwards, so when changeShown is false
    // the label's text changes but its visibility does not; shown is then ignored.
    const int32_t enabled = slot.subText.enabled;
    slot.SetSubText(engine.keyNames.GetName(static_cast<uint32_t>(key)).c_str(), SubTextTopRight);
    slot.subText.enabled = changeShown ? (shown ? 1 : 0) : enabled;
}

bool AddBarWindow(YorvuEngine& engine, DXInterface& ui, const BarWindow& bar)
{
    const float s = InterfaceScale(engine);
    const HudCorner corner = LayoutCorner(engine, bar.id);
    const float left = corner.left;
    const float top = corner.top;
    const DXRect draw = MakeRect(top, left, top + bar.height * s, left + bar.width * s);
    const DXRect inner = MakeRect(top, left, top + bar.innerHeight * s, left + bar.innerWidth * s);
    const int32_t w = ui.AddPanel(bar.name, bar.texture, draw, inner, inner, bar.id, false, 0, nullptr, false, true);
    if (w < 0)
        return false;
    DXPanel& window = *ui.panels[static_cast<size_t>(w)];
    // Starts closed; UpdateActionBarKeyLabels opens whichever of the two directions the options
    // select.
    window.open = 0;
    const bool horizontal = (bar.id & 1) != 0;

    for (int32_t i = 0; i < bar.slots; ++i) {
        const SlotRow row = SlotOf(bar.id, i);
        // Slots stand 50 units apart, while icons are 64 wide and so overlap the next slot. The
        // hit area is only 44 wide: at scale 1, slot 2 of a horizontal bar takes the mouse from
        // left + 102 to left + 146, and slot 3 starts at left + 152.
        const float step = 50.0f * s * static_cast<float>(i);
        const float iconLeft = horizontal ? left + step : left + s;
        const float iconTop = horizontal ? top + s : top + step;
        const DXRect icon = MakeRect(iconTop, iconLeft, iconTop + 64.0f * s, iconLeft + 64.0f * s);
        const DXRect hit = MakeRect(iconTop + 2.0f * s, iconLeft + 2.0f * s, iconTop + 46.0f * s, iconLeft + 46.0f * s);

        YTextShort skillName;
        YTextShort texture(row.look == Look::Blank ? BlankIcon : InvisibleIcon);
        YTextShort name;
        if (row.look == Look::Skill) {
            GameData().GetSkillName(row.id, skillName);
            texture = SkillIcon(skillName);
            name = skillName;
        } else if (row.look == Look::Blank) {
            name = BlankIcon;
        } else if (row.look == Look::Hint) {
            name = ToolBeltHint(i);
        }

        // Stays null for Use::None, which RunActionBarSlot later answers with false.
        YAction* use = nullptr;
        if (row.use == Use::Action) {
            auto* action = new YorvuAction_Action(engine);
            action->argument1 = row.kind;
            action->argument2 = row.id;
            action->disabled = row.disabledUse ? 1 : 0;
            // Only the packs windows pass the slot number on to the command as well as to the
            // button.
            if (bar.id == 17 || bar.id == 18)
                action->parameter = row.slotNumber;
            use = action;
        } else if (row.use == Use::Gather) {
            auto* gather = new YorvuAction_GatherResource(engine);
            gather->parameter = i;
            use = gather;
        }
        YAction* click = row.drag ? new YorvuAction_PanelDragIcon(engine) : nullptr;
        const int32_t piece = ui.AddIconSlot(w, click, use, texture.c_str(), icon, hit);
        if (piece < 0)
            return false;
        DXButton& slot = *window.iconSlots[static_cast<size_t>(piece)];
        // The button exists only after AddIconSlot, so the command learns its slot here. The cast
        // gives null for a gather command or no command, and both are passed over.
        if (auto* action = dynamic_cast<YorvuAction_Action*>(use))
            action->slot = &slot;
        ui.SetIconTextures(slot, name.c_str(), texture.c_str(), bar.id, true);
        slot.slotNumbers[0] = row.slotNumber;
        slot.dragMode = row.drag ? 1 : 0;
        slot.disabled = row.disabledSlot ? 1 : 0;
        if (row.look == Look::Blank && ((bar.id == 21) || (bar.id == 19 || bar.id == 20)))
            slot.visible = 0;
        if (row.keyCommand >= 0) {
            // Gather and crafts labels get their text but start hidden. UpdateActionBarKeyLabels
            // leaves the visibility of those bars alone, so refreshing the keys does not reveal
            // them.
            const bool hiddenLabel = row.use == Use::Gather || bar.id == 21 || bar.id == 22;
            SetKeyLabel(engine, slot, row.keyCommand, true, !hiddenLabel);
        }
    }
    return true;
}

// Tool-belt slot i of the skills windows shows its entry.
void ShowToolSlot(DXInterface& ui, int32_t windowId, int32_t place, int32_t itemId, const YTextShort& icon,
                  const YTextShort& name, bool filled)
{
    DXPanel* window = ui.FindPanel(windowId);
    // A missing window or a place beyond its slots changes nothing.
    if (window == nullptr || static_cast<size_t>(place) >= window->iconSlots.size())
        return;
    DXButton& slot = *window->iconSlots[static_cast<size_t>(place)];
    // When the icon's texture is not found, a filled place shows the blank icon and an empty one
    // the invisible icon. The name passed on stays the entry's own, not the blank marker.
    const bool texture = ui.TextureIndex(icon.c_str(), false) >= 0;
    ui.SetIconTextures(slot, name.c_str(), texture ? icon.c_str() : (filled ? BlankIcon : InvisibleIcon), windowId,
                       false);
    slot.item.itemId = filled ? itemId : 0;
    slot.countOnHover = filled ? 1 : 0;
    if (auto* use = dynamic_cast<YorvuAction_Action*>(slot.secondAction)) {
        // Place 4 is left out: its command keeps the disabled flag the builder gave it.
        if (place < 4)
            use->disabled = filled ? 0 : 1;
    }
}

} // namespace

bool YorvuEngine::BuildActionBarPanels()
{
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    if (ui == nullptr)
        return false;
    // The first window that fails ends the build, and the windows added before it stay in the
    // interface.
    for (const BarWindow& bar : BarWindows) {
        if (!AddBarWindow(*this, *ui, bar))
            return false;
    }
    return true;
}

void YorvuEngine::UpdateActionBarKeyLabels()
{
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    if (ui == nullptr || world == nullptr)
        return;
    struct Step {
        int32_t horizontal;
        int32_t firstSlot;
        int32_t lastSlot;
        bool changeShown;
    };
    // The last slot is inclusive, so 0 to -1 for bar 17 runs no label loop and only opens or
    // closes its windows. Bar 15 stops at 3 because place 4 has no key command.
    const Step steps[] = {{13, 0, 4, true}, {15, 0, 3, true}, {17, 0, -1, false}, {19, 0, 6, false}, {21, 0, 10, false}};
    for (const Step& step : steps) {
        const int32_t shown = ShownBarWindow(options, step.horizontal);
        for (int32_t id = step.horizontal; id <= step.horizontal + 1; ++id) {
            DXPanel* window = ui->FindPanel(id);
            // One missing window ends the whole update, so the bars after it keep their old state.
            if (window == nullptr)
                return;
            if (id == shown)
                window->open = 1;
            else
                window->Close();
            for (int32_t i = step.firstSlot; i <= step.lastSlot; ++i) {
                if (static_cast<size_t>(i) >= window->iconSlots.size())
                    break;
                const SlotRow row = SlotOf(id, i);
                if (row.keyCommand >= 0)
                    SetKeyLabel(*this, *window->iconSlots[static_cast<size_t>(i)], row.keyCommand, step.changeShown, true);
            }
        }
    }
}

void YorvuEngine::RefreshToolSlots(int32_t itemId, int32_t value, int32_t slot)
{
    // The place comes from the server: outside the belt nothing changes.
    if (!IsToolBeltPlace(slot))
        return;
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    // Both windows must exist before anything is touched; otherwise even the player's record stays
    // as it was.
    if (ui == nullptr || ui->FindPanel(SkillsBarHorizontal) == nullptr || ui->FindPanel(SkillsBarVertical) == nullptr)
        return;
    // A nonzero value is the object class whose names and icon fill the place; zero empties it.
    if (value != 0) {
        if (player != nullptr) {
            player->toolSlotItems[slot] = itemId;
            player->toolSlotClasses[slot] = value;
        }
        YTextShort className;
        YTextShort displayName;
        GameData().GetObjectClientClassName(value, className);
        GameData().GetObjectClientDisplayName(value, displayName);
        const YTextShort icon = YTextShort("icon_") + className.c_str();
        const YTextShort name = YTextShort(ToolBeltPrefix(slot)) + displayName.c_str();
        // Both directions are refreshed although one is shown, so switching direction later shows
        // the same belt.
        ShowToolSlot(*ui, SkillsBarHorizontal, slot, itemId, icon, name, true);
        ShowToolSlot(*ui, SkillsBarVertical, slot, itemId, icon, name, true);
        return;
    }
    if (player != nullptr) {
        player->toolSlotItems[slot] = 0;
        player->toolSlotClasses[slot] = 0;
    }
    ShowToolSlot(*ui, SkillsBarHorizontal, slot, 0, InvisibleIcon, ToolBeltHint(slot), false);
    ShowToolSlot(*ui, SkillsBarVertical, slot, 0, InvisibleIcon, ToolBeltHint(slot), false);
}

// The bar is named by its horizontal id, and ShownBarWindow turns that into the window in use.
// True means the command was called; its own result is not passed on.
bool YorvuEngine::RunActionBarSlot(int32_t bar, int32_t slot)
{
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    DXPanel* window = ui != nullptr ? ui->FindPanel(ShownBarWindow(options, bar)) : nullptr;
    if (window == nullptr || slot < 0 || static_cast<size_t>(slot) >= window->iconSlots.size())
        return false;
    DXButton& piece = *window->iconSlots[static_cast<size_t>(slot)];
    if (TextEqualsNoCase(piece.name.c_str(), BlankIcon) || piece.secondAction == nullptr)
        return false;
    piece.secondAction->Run();
    return true;
}
