/*
 * Builds windows 59 and 60 from constant tables. A shared helper adds a closed panel with blank,
 * hidden icon slots, then a second pass gives the slots named in a table their texture and action
 * values and shows them. Both builders return false without an interface or when a panel or slot
 * cannot be added. Window 60 also gets a mark and an empty title, which ShowTerraformingPlace
 * fills in later.
 */
#include "panels/hud/skills/skill_action_windows.h"

#include "actions/dialog_actions.h"
#include "actions/play_sound_action.h"
#include "audio/sound_manager.h"
#include "core/engine.h"
#include "panels/hud/hud_window_place.h"
#include "panels/hud/items/item_drag.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/button.h"
#include "ui/windows/panel.h"

#include <iterator>

namespace {

constexpr int32_t PresetSkillActionWindowId = 59;
constexpr int32_t PresetTerraformingWindowId = 60;
// Window 60's value field: the mark of the terraforming window.
constexpr int32_t PresetTerraformingMark = 92;
constexpr int32_t PresetPlowSkill = 51;
constexpr int32_t PresetTerraformSkill = 92;

// A slot's preset action: name, texture, kind, skill, parameter.
struct PresetSlot {
    // Index into the window's iconSlots, counted in rows of five, so 5 starts the second row. It
    // must stay below the slot count in the window's layout.
    int32_t slot;
    const char* name;
    const char* texture;
    // Kind, skill and parameter become argument1, argument2 and parameter of the slot's
    // YorvuAction_Action.
    int32_t kind;
    int32_t skill;
    int32_t parameter;
};

constexpr PresetSlot PresetSkillActionSlots[] = {
    {0, "Plow Land", "icon_farming_plow", 3, PresetPlowSkill, 15},
};

// Slots 3 and 4 have no entry and stay hidden, so the raise, lower and level modes fill the second
// row. The parameters do not follow the slot order.
constexpr PresetSlot PresetTerraformingSlots[] = {
    {0, "Clear Terrain", "icon_terrain_clear", 1, PresetTerraformSkill, 1},
    {1, "Build Road", "icon_terrain_road", 1, PresetTerraformSkill, 2},
    {2, "Plow Land", "icon_farming_plow", 3, PresetPlowSkill, 15},
    {5, "Raise Terrain", "icon_terrain_raise", 1, PresetTerraformSkill, 6},
    {6, "Lower Terrain", "icon_terrain_lower", 1, PresetTerraformSkill, 7},
    {7, "Level Terrain", "icon_terrain_level", 1, PresetTerraformSkill, 3},
    {8, "Level Terrain Up", "icon_terrain_level_up", 1, PresetTerraformSkill, 4},
    {9, "Level Terrain Down", "icon_terrain_level_down", 1, PresetTerraformSkill, 5},
};

// Heights are unscaled; PresetAddActionWindow multiplies them by the interface scale. The width is
// fixed at 256 for both windows.
struct PresetActionWindow {
    int32_t id;
    const char* caption;
    const char* background;
    float height;
    float mouseHeight;
    int32_t slots;
};

// Adds the window with its empty, hidden slots: rows of five from (6, 37),
// 49 apart; index -1 when something cannot be added.
int32_t PresetAddActionWindow(YorvuEngine& engine, DXInterface& ui, const PresetActionWindow& layout)
{
    const float s = InterfaceScale(engine);
    const HudCorner corner = LayoutCorner(engine, layout.id);
    const float left = corner.left, top = corner.top;
    // MakeRect takes top, left, bottom, right. The corner is used as LayoutCorner gives it, and
    // only the offsets from it are scaled.
    const DXRect draw = MakeRect(top, left, top + layout.height * s, left + 256.0f * s);
    const DXRect area = MakeRect(top, left, top + layout.mouseHeight * s, left + 256.0f * s);
    const DXRect strip = MakeRect(top, left, top + 32.0f * s, left + 256.0f * s);
    YAction* sound = nullptr;
    if (engine.soundManager != nullptr)
        sound = new YorvuAction_PlaySound(*engine.soundManager,
                                          engine.soundManager->FindSound(SoundKindInterface, "button_shake"));
    const int32_t w = ui.AddPanel(layout.caption, layout.background, draw, area, strip, layout.id, true, 0, sound, false, true);
    // After a failed AddPanel the sound still belongs to this function and must be deleted here;
    // after a success it must not be.
    if (w < 0) {
        delete sound;
        return -1;
    }
    DXPanel& window = *ui.panels[static_cast<size_t>(w)];
    window.open = 0;
    for (int32_t k = 0; k < layout.slots; ++k) {
        // Slot 7 falls in column 2 of row 1, so unscaled it sits at x 6 + 98 = 104 and y 37 + 49 =
        // 86.
        const float x = left + (6.0f + 49.0f * static_cast<float>(k % 5)) * s;
        const float y = top + (37.0f + 49.0f * static_cast<float>(k / 5)) * s;
        // The 64-unit icon square reaches 15 units into the next slot's place, but the hit square
        // is only 47 wide, so slots 49 apart do not compete for a click.
        const DXRect icon = MakeRect(y, x, y + 64.0f * s, x + 64.0f * s);
        const DXRect hit = MakeRect(y, x, y + 47.0f * s, x + 47.0f * s);
        auto* use = new YorvuAction_Action(engine);
        const int32_t piece = ui.AddIconSlot(w, new YorvuAction_PanelDragIcon(engine), use, "icon_blank", icon, hit);
        if (piece < 0)
            return -1;
        DXButton& slot = *window.iconSlots[static_cast<size_t>(piece)];
        // The action is created before its button exists, so the link back can only be set once
        // AddIconSlot has returned an index.
        use->slot = &slot;
        slot.dragMode = 1;
        slot.subText.enabled = 0;
        slot.visible = 0;
    }
    return w;
}

// Needs the slots already added by PresetAddActionWindow. Slots without a preset are not touched
// and so remain hidden.
void PresetSetPresets(DXInterface& ui, DXPanel& window, const PresetSlot* presets, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const PresetSlot& preset = presets[i];
        DXButton& slot = *window.iconSlots[static_cast<size_t>(preset.slot)];
        ui.SetIconTextures(slot, preset.name, preset.texture, window.id, false);
        // The cast gives null for a missing action or one of another type; the slot then gets its
        // icon but no action values.
        if (auto* use = dynamic_cast<YorvuAction_Action*>(slot.secondAction)) {
            use->argument1 = preset.kind;
            use->argument2 = preset.skill;
            use->parameter = preset.parameter;
        }
        slot.subText.enabled = 0;
        slot.visible = 1;
    }
}

} // namespace

bool YorvuEngine::BuildSkillActionPanel()
{
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    if (ui == nullptr)
        return false;
    const int32_t w =
        PresetAddActionWindow(*this, *ui, {PresetSkillActionWindowId, "SkillAction", "panel_skillaction", 128.0f, 80.0f, 5});
    if (w < 0)
        return false;
    PresetSetPresets(*ui, *ui->panels[static_cast<size_t>(w)], PresetSkillActionSlots, std::size(PresetSkillActionSlots));
    return true;
}

bool YorvuEngine::BuildTerraformingPanel()
{
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    if (ui == nullptr)
        return false;
    const int32_t w =
        PresetAddActionWindow(*this, *ui, {PresetTerraformingWindowId, "Terraforming", "panel_skillaction2", 256.0f, 142.0f, 10});
    if (w < 0)
        return false;
    DXPanel& window = *ui->panels[static_cast<size_t>(w)];
    // ShowTerraformingPlace tests this field before it writes, so without the mark the place line
    // would not appear.
    window.builderWords[0] = PresetTerraformingMark;
    const float s = InterfaceScale(*this);
    const float left = window.windowRect.left, top = window.windowRect.top;
    // The title starts as empty text but gets its rectangle here, 100 by 16 units before scaling.
    // ShowTerraformingPlace later replaces the text alone.
    window.SetTitle(MakeRect(top + 6.0f * s, left + 114.0f * s, top + 22.0f * s, left + 214.0f * s), "");
    PresetSetPresets(*ui, window, PresetTerraformingSlots, std::size(PresetTerraformingSlots));
    return true;
}

void ShowTerraformingPlace(DXInterface* ui, const char* line)
{
    // A null interface also ends as a null window, so the test below covers both cases.
    DXPanel* window = ui != nullptr ? ui->FindPanel(PresetTerraformingWindowId) : nullptr;
    if (window == nullptr || window->builderWords[0] != PresetTerraformingMark)
        return;
    window->title.text = line;
    window->hasTitle = 1;
}
