// The use menu (window 117): a column of up to ten commands for a world
// object, opened at the cursor.
#include "core/engine.h"

#include "actions/dialog_actions.h"
#include "actions/play_sound_action.h"
#include "audio/sound_manager.h"
#include "data/game_data.h"
#include "entities/objects/use_options.h"
#include "net/message_fields.h"
#include "render/cursor.h"
#include "render/renderer.h"
#include "ui/dialogs/dialog_layout.h"
#include "ui/widgets/button.h"
#include "ui/windows/panel.h"

namespace {

constexpr int32_t UseMenuEntries = 10;
// Objects of these kinds keep their menu open from further away.
constexpr int32_t FarReachKindA = 6;
constexpr int32_t FarReachKindB = 13;
constexpr float FarReach = 16.0f;
constexpr float NearReach = 2.0f;

// The use-menu record after the message header: key, second value, kind,
// alternative key and kind, position (28 bytes), entry count, ten codes.
constexpr size_t KeyAt = 12;
constexpr size_t SecondValueAt = 16;
constexpr size_t KindAt = 20;
constexpr size_t AlternativeKeyAt = 24;
constexpr size_t AlternativeKindAt = 28;
constexpr size_t PositionAt = 32;
constexpr size_t CountAt = 60;
// Code i lies at 64 + 4 i, so the tenth ends at byte 104.
constexpr size_t CodesAt = 64;

DXInterface* Interface(YorvuEngine& engine) { return engine.renderer != nullptr ? engine.renderer->ui : nullptr; }

} // namespace

bool YorvuEngine::BuildUseMenuPanel()
{
    DXInterface* ui = Interface(*this);
    if (ui == nullptr)
        return false;
    const DialogLayout l(*ui);
    // 128 units wide and 320 high, which is room for ten rows of 32.
    const DXRect rect = MakeRect(l.H2 - 64 * l.s, l.W2 - 64 * l.s, l.H2 + 256 * l.s, l.W2 + 64 * l.s);
    const DXRect none = MakeRect(0, 0, 0, 0);
    const int32_t w = ui->AddPanel("UseMenu", "panel_blank", rect, rect, none, UseMenuWindowId, false, 0, nullptr,
                                   true, false);
    if (w < 0)
        return false;
    ui->panels[static_cast<size_t>(w)]->Close();
    // Without a sound manager the buttons are built with no click sound action, and this -1 goes
    // unused.
    const int32_t sound = soundManager != nullptr ? soundManager->FindSound(SoundKindInterface, "button_thump") : -1;
    for (int32_t i = 0; i < UseMenuEntries; ++i) {
        // Rows step by one pixel less than their height, so neighbours overlap by a pixel: at
        // scale 1 they start 31 apart, the third at H2 - 2.
        const float top = l.H2 - 64 * l.s + static_cast<float>(i) * (32 * l.s - 1);
        const DXRect button = MakeRect(top, l.W2 - 64 * l.s, top + 32 * l.s, l.W2 + 64 * l.s);
        auto* command = new YorvuAction_Action(*this);
        command->argument1 = 12;
        // The row number is fixed here; the code, the key and the second value are filled in by
        // ShowUseMenu each time the menu opens.
        command->argument2 = i;
        YAction* click = soundManager != nullptr ? new YorvuAction_PlaySound(*soundManager, sound) : nullptr;
        // Both actions are still this method's to free when adding fails.
        if (ui->AddTextButton(w, command, click, "button_128", "", button, button) < 0) {
            delete command;
            delete click;
            return false;
        }
    }
    return true;
}

// The count and the window are checked before anything changes, so a false result leaves a menu
// that is already open as it was. Otherwise the menu is bound to the object, moved to the cursor,
// opened, and its rows are refilled.
bool YorvuEngine::ShowUseMenu(const uint8_t* message, uint32_t size)
{
    DXInterface* ui = Interface(*this);
    DXPanel* menu = ui != nullptr ? ui->FindPanel(UseMenuWindowId) : nullptr;
    const YMessageFields record(message, size);
    int32_t count = record.I(CountAt);
    // The count comes from the server: none below 1, at most the ten entries.
    if (count <= 0 || menu == nullptr)
        return false;
    if (count > UseMenuEntries)
        count = UseMenuEntries;

    const int32_t key = record.I(KeyAt);
    const int32_t kind = record.I(KindAt);
    const float reach = kind == FarReachKindA || kind == FarReachKindB ? FarReach : NearReach;
    menu->BindObject(key, kind, record.I(AlternativeKeyAt), record.I(AlternativeKindAt),
                     record.Position(PositionAt), YBoundingVolume(), reach);

    // A menu was found, so ui and renderer are not null from here on.
    const int32_t screenWidth = ui->graphics->ScreenWidth();
    const int32_t screenHeight = ui->graphics->ScreenHeight();
    float x = 0.0f;
    float y = 0.0f;
    if (renderer->cursor != nullptr) {
        x = static_cast<float>(renderer->cursor->pointerX);
        // pointerY has the opposite sign to the rectangles, whose y grows downwards.
        y = static_cast<float>(-renderer->cursor->pointerY);
    }
    // In the right half of the screen the menu opens to the left of the cursor: with a background
    // 128 wide and the cursor at 1000 of 1280, x becomes 872.
    if (x > static_cast<float>(screenWidth) / 2.0f && menu->background != nullptr)
        x -= menu->background->hitRect.right - menu->background->hitRect.left;
    // Opens upwards when the rows would pass the bottom: five rows at y 600 on a screen 720 high
    // would reach 760, so y becomes 440.
    if (y + 32.0f * static_cast<float>(count) > static_cast<float>(screenHeight))
        y -= 32.0f * static_cast<float>(count);
    // Move is given the distance from the present place, not the new place.
    menu->Move(x - menu->drawRect.left, y - menu->drawRect.top, screenWidth, screenHeight);

    menu->open = 1;
    menu->onTopClass = 2;
    ui->FocusPanel(UseMenuWindowId);

    const int32_t second = record.I(SecondValueAt);
    // Goes over the ten rows and not just count, so rows left from a longer earlier menu are
    // cleared.
    for (int32_t i = 0; i < UseMenuEntries && i < static_cast<int32_t>(menu->buttons.size()); ++i) {
        DXButton& button = *menu->buttons[static_cast<size_t>(i)];
        auto* command = dynamic_cast<YorvuAction_Action*>(button.clickAction);
        const int32_t code = record.I(CodesAt + 4 * static_cast<size_t>(i));
        YTextShort label;
        // A code without a name hides its row; the rows after it keep their places.
        if (command != nullptr && i < count && YorvuGameData::GetItemActionName(code, label)) {
            command->parameter = code;
            command->owner = key;
            command->spare = second;
            button.SetText(label);
            button.visible = 1;
        } else {
            button.SetText("");
            if (command != nullptr) {
                // A hidden row must not keep the key of the object the menu was last opened for.
                command->owner = 0;
                command->spare = 0;
            }
            button.visible = 0;
        }
        button.state = 0;
    }
    return true;
}
