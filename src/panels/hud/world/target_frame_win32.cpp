// The target frame (window 29): what the player has selected in the world.
// A creature shows its name, health, attitude, tame switch and the actions
// the server offers (message 144); an object its name, owner and state
// lines. Refreshed every frame by the per-frame HUD update.
#include "core/engine.h"
#include "actions/dialog_actions.h"
#include "actions/play_sound_action.h"
#include "actions/timed/action_requests.h"
#include "audio/sound_manager.h"
#include "data/game_data.h"
#include "entities/player.h"
#include "environment/selection/selection.h"
#include "panels/hud/interact_switch_action.h"
#include "panels/hud/world/nearby_characters.h"
#include "panels/hud/world/target_object_lines.h"
#include "panels/hud/world/target_rules.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/button.h"
#include "ui/widgets/slider_fixed.h"
#include "ui/widgets/switch.h"
#include "ui/windows/panel.h"
#include "world/world.h"
#include "world/world_object.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int32_t TargetWindowId = 29;
constexpr int32_t PetFeedWindowId = 104;
constexpr int32_t PetFoodSelectWindowId = 105;
constexpr int32_t UntameableKind = 30;
constexpr int32_t PlayerCharacterKind = 1;
constexpr float TargetRange = 50.0f;
constexpr float FreeCameraTargetRange = 256.0f;
// Crossing this distance lays a creature's frame out again, because a dead creature's buttons are
// offered only within it.
constexpr float ActionReach = 2.0f;
// Sliders in build order.
constexpr size_t CharacterHealth = 0;
constexpr size_t CharacterEnergy = 1;
constexpr size_t CreatureHealth = 2;
constexpr size_t CreatureAttitude = 3;
constexpr int32_t TextColour = 0;
// Sizes here and below are reference pixels, multiplied by the interface scale where they are
// used.
constexpr float BarWidth = 256.0f;
constexpr float BarHeight = 14.0f;
constexpr float ButtonWidth = 128.0f;
constexpr float ButtonHeight = 32.0f;
// The object view's background with more than its name line.
constexpr float ObjectViewWidth = 512.0f;

DXInterface* TargetUi(YorvuEngine& engine) { return engine.renderer != nullptr ? engine.renderer->ui : nullptr; }

float TargetScale(const YorvuEngine& engine) { return engine.options.uiScale / 100.0f; }

// SizeBackground rebuilds the frame around this same middle, so the value holds when the width
// changes.
float TargetMiddle(const DXPanel& window) { return (window.windowRect.left + window.windowRect.right) / 2.0f; }

// The background spans width x height reference pixels around the middle,
// from the frame's top edge (height below 0: above it).
void SizeBackground(DXInterface& ui, DXPanel& window, float width, float height, float s)
{
    // With top 700, middle 500, scale 1, width 400 and height -50, the background covers 650 to
    // 700 and the frame 700 to 728, both from 300 to 700 across.
    const float middle = TargetMiddle(window);
    const float top = window.windowRect.top;
    const DXRect rect = height >= 0.0f ? MakeRect(top, middle - width * s / 2.0f, top + height * s,
                                                  middle + width * s / 2.0f)
                                       : MakeRect(top + height * s, middle - width * s / 2.0f, top,
                                                  middle + width * s / 2.0f);
    DXRect window_rect = rect;
    window_rect.top = top;
    // The window rectangle starts at the frame's top in both cases and is at least 28 reference
    // pixels high. For a background above the frame, rect.bottom equals top and that minimum
    // applies.
    window_rect.bottom = top + std::max(28.0f * s, rect.bottom - top);
    ui.SetPanelBackground(window.id, "panel_interact_2020", rect, window_rect, MakeRect(0, 0, 0, 0));
    // The frame keeps its top edge and middle whatever the background.
    window.windowRect = MakeRect(top, middle - width * s / 2.0f, top + 28.0f * s, middle + width * s / 2.0f);
}

void PlaceBar(DXSliderFixed& bar, float middle, float top, float s)
{
    const DXRect rect = MakeRect(top, middle - BarWidth * s / 2.0f, top + BarHeight * s, middle + BarWidth * s / 2.0f);
    bar.SetRects(rect, rect);
}

// Fills a bar and shows it. percent sets the fill, with its fraction dropped, while current and
// maximum are the pair of numbers for the text and numbers switches that text on. The two updates
// come last because they follow from the fields set before them.
void ShowBar(DXSliderFixed& bar, float percent, const char* label, float current, float maximum, bool numbers)
{
    bar.value = static_cast<int32_t>(percent);
    bar.maximum = 100.0f;
    bar.firstNumber = current;
    bar.secondNumber = maximum;
    bar.showValueText = numbers ? 1 : 0;
    bar.alwaysShowText = numbers ? 1 : 0;
    bar.SetSubText((YTextShort(label) + " ").c_str(), SubTextMiddle);
    bar.visible = 1;
    bar.UpdateFromValue();
    bar.UpdateValueText();
}

// Health of a creature: the status message's pair when it has one, else the
// gauges'.
void HealthOf(const YorvuCreature& creature, float& current, float& maximum, float& percent)
{
    if (creature.health[0] > 0.0f) {
        current = creature.health[1];
        maximum = creature.health[0];
        percent = std::clamp(current / maximum * 100.0f, 0.0f, 100.0f);
    } else {
        current = creature.gauges[0][1];
        maximum = creature.gauges[0][0];
        percent = static_cast<float>(creature.gaugePercents[0]);
    }
}

// The update methods reach lists, sliders, buttons and the switch by fixed indexes, so they leave
// a window alone that fails this test.
bool TargetComplete(const DXPanel& window)
{
    return window.textLists.size() >= 2 && window.sliders.size() >= 4 &&
           window.buttons.size() >= static_cast<size_t>(TargetActionSlots) && !window.switches.empty();
}

} // namespace

// Builds the frame with its pieces in a fixed order and leaves it hidden. Positions given here are
// provisional; the update methods place the pieces for the current target. Returns false as soon
// as a piece cannot be added.
bool YorvuEngine::BuildInteractPanel()
{
    DXInterface* ui = TargetUi(*this);
    if (ui == nullptr)
        return false;
    const float s = TargetScale(*this);
    const int32_t slot = LayoutSlotOfWindow(TargetWindowId);
    // Without a layout slot the 512 wide frame is centred and stands 8 scaled pixels below the
    // window's top edge.
    const float left = slot >= 0 ? hudLayout.slotX[slot] : renderer->window.width / 2.0f - 256.0f * s;
    const float top = slot >= 0 ? hudLayout.slotY[slot] : 8.0f * s;
    const DXRect rect = MakeRect(top, left, top + 128.0f * s, left + 512.0f * s);
    YAction* open = nullptr;
    if (soundManager != nullptr)
        open = new YorvuAction_PlaySound(*soundManager, soundManager->FindSound(SoundKindInterface, "button_shake"));
    const int32_t w = ui->AddPanel("Interact", "panel_interact_2020", rect, rect, MakeRect(0, 0, 0, 0),
                                   TargetWindowId, false, 0, open, false, true);
    // An action passes on with a successful add; after a failure it still belongs here and must be
    // deleted. The buttons and the switch below follow the same rule.
    if (w < 0) {
        delete open;
        return false;
    }
    DXPanel& window = *ui->panels[static_cast<size_t>(w)];
    const float middle = (rect.left + rect.right) / 2.0f;
    // Centred lists stand at their middle.
    for (float below : {6.0f, 42.0f}) {
        if (ui->AddTextList(w, 5, 5, 1, middle, top + below * s, 800.0f * s, 22.0f * s, 0xFFFFFFFFu, false, true,
                            false, false) < 0)
            return false;
    }
    // This order gives the slider indexes CharacterHealth to CreatureAttitude, so it must change
    // together with those constants.
    for (const char* name : {"slider_red", "slider_green", "slider_red", "slider_white_128_h"}) {
        if (ui->AddSlider(w, name, rect, rect, true, false) < 0)
            return false;
    }
    window.sliders[CreatureAttitude]->textMode = 1;
    // The -1 does not reach an action: without a sound manager the buttons get no sound.
    const int32_t thump = soundManager != nullptr ? soundManager->FindSound(SoundKindInterface, "button_thump") : -1;
    for (int32_t i = 0; i < TargetActionSlots; ++i) {
        auto* command = new YorvuAction_Action(*this);
        // argument2 tells the slots apart. ServerTargetActions later writes the action code and
        // the two ids into the same command.
        command->argument1 = 12;
        command->argument2 = i;
        YAction* sound = soundManager != nullptr ? new YorvuAction_PlaySound(*soundManager, thump) : nullptr;
        const DXRect button = MakeRect(top, left, top + ButtonHeight * s, left + ButtonWidth * s);
        if (ui->AddTextButton(w, command, sound, "button_128", "", button, button) < 0) {
            delete command;
            delete sound;
            return false;
        }
    }
    auto* tame = new YorvuAction_InteractSwitch(*this);
    const DXRect knob = MakeRect(top, rect.right - 40.0f * s, top + 32.0f * s, rect.right - 8.0f * s);
    if (ui->AddSwitch(w, tame, nullptr, "switch_circle_tame", knob, knob, 0, 0, false) < 0) {
        delete tame;
        return false;
    }
    for (DXButton* button : window.buttons)
        button->visible = 0;
    for (DXSliderFixed* bar : window.sliders)
        bar->visible = 0;
    window.switches[0]->visible = 0;
    // HideTargetFrame returns at once for a closed window, so the frame is opened first to have it
    // clear the pieces and set the starting background.
    window.open = 1;
    targetFrame = TargetFrameMemory();
    HideTargetFrame();
    return true;
}

// Closes the frame and forgets its target: button ids, bar values, the switch and the texts are
// cleared, so the next target inherits nothing. A closed frame is left as it is, so
// UpdateTargetFrame can call this in each frame without a target at little cost.
void YorvuEngine::HideTargetFrame()
{
    DXInterface* ui = TargetUi(*this);
    DXPanel* window = ui != nullptr ? ui->FindPanel(TargetWindowId) : nullptr;
    if (window == nullptr || window->open == 0)
        return;
    window->Close();
    for (DXButton* button : window->buttons) {
        // An owner of 0 marks a slot without an offer; the count of buttons to show stops there.
        if (auto* command = dynamic_cast<YorvuAction_Action*>(button->clickAction)) {
            command->owner = 0;
            command->spare = 0;
        }
        button->visible = 0;
    }
    for (DXSliderFixed* bar : window->sliders) {
        bar->value = 0;
        bar->maximum = 100.0f;
        bar->showValueText = 0;
        bar->alwaysShowText = 0;
        bar->visible = 0;
    }
    for (DXSwitch* piece : window->switches) {
        piece->state = 0;
        piece->visible = 0;
    }
    SizeBackground(*ui, *window, 256.0f, 28.0f, TargetScale(*this));
    for (DXTextList* list : window->textLists)
        list->Clear();
    // UpdateTargetFrame compares ids, so 0 makes the same target count as new when it is selected
    // again.
    targetFrame.id = 0;
}

// Withdraws the offered actions while the target stays selected: targetFrame.id is kept, unlike in
// HideTargetFrame. The tame switch calls it when it is turned off, and the two pet windows close
// along with the offer.
void YorvuEngine::ResetTargetActions()
{
    DXInterface* ui = TargetUi(*this);
    DXPanel* window = ui != nullptr ? ui->FindPanel(TargetWindowId) : nullptr;
    if (window == nullptr)
        return;
    for (DXButton* button : window->buttons) {
        if (auto* command = dynamic_cast<YorvuAction_Action*>(button->clickAction)) {
            command->owner = 0;
            command->spare = 0;
            command->parameter = 0;
        }
        button->SetText("");
        button->visible = 0;
    }
    if (window->sliders.size() > CreatureAttitude)
        window->sliders[CreatureAttitude]->visible = 0;
    // The extra 36 leaves room for the switch beside the bars: a gap of 4 and a knob of 32.
    SizeBackground(*ui, *window, 256.0f + 36.0f, 28.0f, TargetScale(*this));
    if (DXPanel* feed = ui->FindPanel(PetFeedWindowId)) {
        feed->boundKey = 0;
        feed->Close();
    }
    if (DXPanel* food = ui->FindPanel(PetFoodSelectWindowId); food != nullptr && food->open != 0)
        food->Close();
}

// Raises a flag, and the next UpdateTargetFrame does the work. Id 0 is refused because it stands
// for no target in targetFrame; an id other than the shown one needs no refresh.
void YorvuEngine::RefreshTargetFrame(uint32_t id)
{
    if (id != 0 && id == targetFrame.id)
        targetFrame.refresh = true;
}

// Drives the frame from the current selection: hide it without a target, drop a target out of
// range, reset on a change, then hand over to the creature or the object view. Both views open the
// window again, so a reset and the new content fall into the same call.
void YorvuEngine::UpdateTargetFrame()
{
    YorvuCircleSelection* selection = circleSelection;
    if (selection == nullptr || player == nullptr || !selection->HasTarget() || player->unconscious != 0) {
        HideTargetFrame();
        return;
    }
    DXInterface* ui = TargetUi(*this);
    DXPanel* window = ui != nullptr ? ui->FindPanel(TargetWindowId) : nullptr;
    if (window == nullptr || !TargetComplete(*window))
        return;
    // A creature goes before an object. HasTarget has been tested above, and the lines below rely
    // on one of the two pointers being set.
    YorvuCreature* creature = selection->creature;
    YObject* object = creature == nullptr ? selection->object : nullptr;
    const YPosition& at = creature != nullptr ? creature->position : static_cast<const YPosition&>(*object);
    const float distance = at.HorizontalDistance(player->position);
    float current = 0.0f, maximum = 0.0f, percent = 0.0f;
    if (creature != nullptr)
        HealthOf(*creature, current, maximum, percent);
    // Death is judged by the health the frame shows, so bar and layout agree. An object does not
    // count as dead.
    const bool dead = creature != nullptr && current <= 0.0f;
    const float range = FreeCameraMode(options) != 0 ? FreeCameraTargetRange : TargetRange;
    if (distance > range) {
        // The selection itself is cleared, so walking back into range does not bring the frame
        // back.
        selection->Clear();
        HideTargetFrame();
        return;
    }
    const uint32_t id = creature != nullptr ? creature->id : object->id;
    // A new target, a death or revival, or a requested refresh resets the frame. The id is stored
    // after HideTargetFrame, which sets it to 0; the other way round the target would look new in
    // every frame and the offered actions would be wiped each time.
    if (id != targetFrame.id || dead != targetFrame.dead || targetFrame.refresh) {
        HideTargetFrame();
        targetFrame.id = id;
        targetFrame.dead = dead;
        targetFrame.refresh = false;
        if (creature != nullptr)
            targetFrame.relayout = true;
    }
    if (creature != nullptr)
        UpdateTargetCreatureFrame(*creature, distance);
    else
        ShowTargetObjectInfo(*object);
}

// Texts and bar values are written on each call, but the switch, buttons and background are
// arranged only while relayout is set. The flag is raised here, by UpdateTargetFrame, by
// ServerTargetActions and by the tame switch, and is lowered once the layout is made.
void YorvuEngine::UpdateTargetCreatureFrame(YorvuCreature& creature, float distance)
{
    DXInterface* ui = TargetUi(*this);
    DXPanel* window = ui != nullptr ? ui->FindPanel(TargetWindowId) : nullptr;
    if (window == nullptr || !TargetComplete(*window))
        return;
    const float s = TargetScale(*this);
    // Moving from 2.5 to 1.8 crosses the reach and asks for a layout; moving from 5 to 3 does not.
    if ((targetFrame.distance <= ActionReach) != (distance <= ActionReach))
        targetFrame.relayout = true;
    targetFrame.distance = distance;
    for (DXTextList* list : window->textLists)
        list->Clear();
    window->textLists[0]->AddLine(TargetNameLine(creature.name, creature.petOwnerName).c_str(), TextColour, 0, 0, 0);
    float current = 0.0f, maximum = 0.0f, percent = 0.0f;
    HealthOf(creature, current, maximum, percent);
    const bool dead = current <= 0.0f;
    // With the frame in the upper half of the screen its pieces hang below the name line; in the
    // lower half they are stacked above it, toward the middle of the screen.
    const bool upper = window->windowRect.top < static_cast<float>(renderer->window.height) / 2.0f;
    const float middle = TargetMiddle(*window);
    const float top = window->windowRect.top;
    // A player character shows health and energy but no switch or action buttons, so this branch
    // ends the call.
    if (creature.kind == PlayerCharacterKind) {
        DXSliderFixed& health = *window->sliders[CharacterHealth];
        DXSliderFixed& energy = *window->sliders[CharacterEnergy];
        PlaceBar(health, middle, top + (upper ? 28.0f : -12.0f) * s, s);
        PlaceBar(energy, middle, top + (upper ? 44.0f : -28.0f) * s, s);
        ShowBar(health, percent, "Health", current, maximum, true);
        ShowBar(energy, static_cast<float>(creature.gaugePercents[2]), "Energy", 0.0f, 0.0f, false);
        if (targetFrame.relayout) {
            SizeBackground(*ui, *window, 400.0f, upper ? 50.0f : -50.0f, s);
            targetFrame.relayout = false;
        }
        window->open = 1;
        return;
    }
    DXSliderFixed& health = *window->sliders[CreatureHealth];
    DXSliderFixed& attitude = *window->sliders[CreatureAttitude];
    ShowBar(health, percent, "Health", current, maximum, options.showHealth);
    // Refreshed only while shown; whether it is shown is settled in the layout below, from the
    // state of the switch.
    if (creature.kind != UntameableKind && attitude.visible != 0) {
        attitude.value = creature.attitudePercent;
        attitude.maximum = 100.0f;
        attitude.SetSubText("Attitude ", SubTextMiddle);
        attitude.UpdateFromValue();
        attitude.UpdateValueText();
    }
    if (targetFrame.relayout) {
        targetFrame.relayout = false;
        // Kind 30 gets no switch, a dead creature has its switch hidden and turned off, and a
        // living one brings up the attitude bar if the switch is on. The bar is not hidden here;
        // HideTargetFrame and ResetTargetActions do that.
        DXSwitch& tame = *window->switches[0];
        if (creature.kind == UntameableKind) {
            tame.visible = 0;
        } else if (dead) {
            tame.visible = 0;
            tame.state = 0;
        } else {
            tame.visible = 1;
            if (tame.IsOn())
                attitude.visible = 1;
        }
        // Buttons 0, 1, 2 ... while each holds a target id.
        const bool offer = dead ? distance <= ActionReach
                                : creature.kind == UntameableKind || creature.statusValue == 0;
        int32_t shown = 0;
        // Counts the leading slots with an owner and stops at the first without: owners in slots
        // 0, 1 and 3 give 2, and slot 3 stays hidden. When the test above holds the offer back,
        // the count is 0 and no button shows.
        while (offer && static_cast<size_t>(shown) < window->buttons.size()) {
            const auto* command =
                dynamic_cast<const YorvuAction_Action*>(window->buttons[static_cast<size_t>(shown)]->clickAction);
            if (command == nullptr || command->owner == 0)
                break;
            ++shown;
        }
        for (size_t i = 0; i < window->buttons.size(); ++i)
            window->buttons[i]->visible = static_cast<int32_t>(i) < shown ? 1 : 0;
        // The offsets in the layout are reference pixels from the frame's top edge, so they are
        // scaled before top is added.
        const TargetLayout layout = LayOutTarget(upper, shown);
        PlaceBar(health, middle, top + layout.healthBar * s, s);
        PlaceBar(attitude, middle, top + layout.attitudeBar * s, s);
        for (int32_t i = 0; i < shown; ++i) {
            const bool first = i < layout.firstRowCount;
            const int32_t inRow = first ? layout.firstRowCount : layout.secondRowCount;
            const int32_t column = first ? i : i - layout.firstRowCount;
            const float rowTop = top + (first ? layout.firstRow : layout.secondRow) * s;
            // Each row is centred by its own count: at scale 1 three buttons start at middle -
            // 192, middle - 64 and middle + 64.
            const float rowLeft = middle - ButtonWidth * s * static_cast<float>(inRow) / 2.0f;
            const float left = rowLeft + ButtonWidth * s * static_cast<float>(column);
            window->buttons[static_cast<size_t>(i)]->SetPosition(rowTop, left, rowTop + ButtonHeight * s,
                                                                  left + ButtonWidth * s);
        }
        // knob refers to the switch's own rectangle, so its side is read before SetPosition moves
        // it; the switch keeps its size.
        const DXRect& knob = tame.drawRect;
        const float side = knob.bottom - knob.top;
        // The knob starts 6 below the frame's top edge or, in the lower half of the screen, ends 6
        // above it.
        const float knobTop = top + (upper ? 6.0f : -6.0f - 32.0f) * s;
        tame.SetPosition(knobTop, middle + BarWidth * s / 2.0f + 4.0f * s, knobTop + side,
                         middle + BarWidth * s / 2.0f + 4.0f * s + side);
        // 50 without buttons; one row gives 42 + 32 + 4 = 78 and two rows give 76 + 32 + 4 = 112.
        // A visible attitude bar that reaches further down raises the height again.
        float height = 50.0f;
        if (shown > 0)
            height = (layout.secondRowCount > 0 ? 76.0f : 42.0f) + ButtonHeight + 4.0f;
        if (attitude.visible != 0)
            height = std::max(height, layout.attitudeBar + BarHeight + 4.0f);
        // The sign tells SizeBackground on which side of the top edge to draw.
        SizeBackground(*ui, *window, layout.backgroundWidth, upper ? height : -height, s);
    }
    window->open = 1;
}

// Writes the object's lines anew on each call and opens the window. Bars, buttons and the switch
// are not touched here, because the reset in UpdateTargetFrame has hidden them when the object
// became the target.
void YorvuEngine::ShowTargetObjectInfo(YObject& object)
{
    DXInterface* ui = TargetUi(*this);
    DXPanel* window = ui != nullptr ? ui->FindPanel(TargetWindowId) : nullptr;
    if (window == nullptr || window->textLists.empty())
        return;
    targetFrame.id = object.id;
    for (DXTextList* list : window->textLists)
        list->Clear();
    DXTextList& lines = *window->textLists[0];
    const int32_t playerId = player != nullptr ? static_cast<int32_t>(player->id) : 0;
    const std::vector<TargetObjectLine> shown = TargetObjectLines(object, playerId, GameData());
    for (const TargetObjectLine& line : shown)
        lines.AddLine(line.text.c_str(), line.colour, 0, 0, 0);
    // The background holds every line; it is remade only when its size
    // changes.
    const float s = TargetScale(*this);
    // The height grows up to five lines: three give 6 + 66 + 4 = 76, five or more give 120. A
    // single line keeps the narrow 256 by 28 background.
    const float rows = static_cast<float>(std::min<size_t>(shown.size(), 5));
    const float width = shown.size() > 1 ? ObjectViewWidth : 256.0f;
    const float height = shown.size() > 1 ? 6.0f + 22.0f * rows + 4.0f : 28.0f;
    const DXOverlay* background = window->background;
    // The half pixel of tolerance keeps rounding in the scaled sizes from remaking the background
    // in each frame.
    if (background == nullptr || std::fabs(background->drawRect.bottom - background->drawRect.top - height * s) > 0.5f ||
        std::fabs(background->drawRect.right - background->drawRect.left - width * s) > 0.5f)
        SizeBackground(*ui, *window, width, height, s);
    window->open = 1;
}

// Stores the offered actions in the buttons' commands, one slot an action, and asks for a layout.
// Returns false without a window or when the message cannot be read, and the buttons then keep
// what they had.
bool YorvuEngine::ServerTargetActions(const uint8_t* message, uint32_t size)
{
    DXInterface* ui = TargetUi(*this);
    DXPanel* window = ui != nullptr ? ui->FindPanel(TargetWindowId) : nullptr;
    TargetActions actions;
    if (window == nullptr || !ReadTargetActions(message, size, actions))
        return false;
    targetFrame.relayout = true;
    for (int32_t i = 0; i < TargetActionSlots && static_cast<size_t>(i) < window->buttons.size(); ++i) {
        DXButton& button = *window->buttons[static_cast<size_t>(i)];
        auto* command = dynamic_cast<YorvuAction_Action*>(button.clickAction);
        YTextShort label;
        // The count is tested before codes[i] is read, and the name lookup comes last because it
        // also fills label. A code without a name leaves its slot empty.
        if (command != nullptr && i < actions.count && YorvuGameData::GetItemActionName(actions.codes[i], label)) {
            command->parameter = actions.codes[i];
            command->owner = actions.firstId;
            command->spare = actions.secondId;
            button.SetText(label.c_str());
        } else {
            button.SetText("");
            // The old ids are cleared, so a shorter list does not leave earlier offers active.
            if (command != nullptr) {
                command->owner = 0;
                command->spare = 0;
            }
        }
        // Hidden for now: UpdateTargetCreatureFrame shows the button in its layout, where the
        // creature's distance and state count as well.
        button.visible = 0;
    }
    return true;
}

// Sends a use request for the selected creature, named by its id and class. Returns false without
// a socket, a world or a creature with an id other than 0, and otherwise what the send returns.
bool YorvuEngine::SendCreatureInteract()
{
    if (socket == nullptr || world == nullptr || circleSelection == nullptr)
        return false;
    const YorvuCreature* creature = circleSelection->creature;
    if (creature == nullptr || creature->id == 0)
        return false;
    const UseRequest request = MakeUseRequest(creature->id, static_cast<uint32_t>(creature->classId), 0);
    return world->SendRequest(&request);
}

// Carries out a click on the tame switch. Turned on, it sends the request for the creature; turned
// off, it withdraws the actions on this side and returns false, as nothing is sent.
bool YorvuAction_InteractSwitch::Run()
{
    DXInterface* ui = m_engine.renderer != nullptr ? m_engine.renderer->ui : nullptr;
    DXPanel* window = ui != nullptr ? ui->FindPanel(TargetWindowId) : nullptr;
    if (window == nullptr || window->switches.empty())
        return false;
    // Raised for both directions, since the attitude bar, the buttons and the background all
    // depend on the switch.
    m_engine.targetFrame.relayout = true;
    if (!window->switches[0]->IsOn()) {
        m_engine.ResetTargetActions();
        return false;
    }
    return m_engine.SendCreatureInteract();
}
