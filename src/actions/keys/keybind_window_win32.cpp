// The key-binding window (116): its builder, the refresh of its key boxes,
// the per-frame key capture and the commands of its boxes and buttons.
#include "actions/keys/keybind_actions.h"

#include "actions/keys/key_capture.h"
#include "actions/keys/keybind_layout.h"
#include "actions/play_sound_action.h"
#include "audio/sound_manager.h"
#include "core/engine.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/button.h"
#include "ui/widgets/switch.h"
#include "ui/windows/panel.h"

namespace KeybindWindowLocal {

constexpr int32_t InterfaceSounds = 2;
constexpr uint32_t TextColour = 0xFFFFFFFFu;

// Looks the window up on each call; null while there is no renderer, no interface or no such
// window, which the callers turn into a false result.
DXPanel* KeybindWindow(YorvuEngine& engine)
{
    DXInterface* ui = engine.renderer != nullptr ? engine.renderer->ui : nullptr;
    return ui != nullptr ? ui->FindPanel(KeybindLayout::WindowId) : nullptr;
}

// Shows a key's name in a box. Keys -1 and 0 both mean unbound and blank the box; only keys from 1
// to KeyCount - 1 are looked up in the name table.
void SetBoxText(YorvuEngine& engine, DXPanel& window, int32_t box, int32_t key)
{
    // The negative test comes first because the cast would turn -1 into a huge index.
    if (box < 0 || static_cast<size_t>(box) >= window.switches.size())
        return;
    const YTextShort name = key > 0 && key < KeyNameTable::KeyCount ? engine.keyNames.GetName(static_cast<uint32_t>(key))
                                                                      : YTextShort();
    window.switches[static_cast<size_t>(box)]->SetText(key == -1 || key == 0 ? "" : name.c_str());
}

} // namespace KeybindWindowLocal

// Builds the window closed and centred, then adds headings, captions, key boxes and the four
// buttons. The boxes start blank; RefreshKeybindRows fills them from the binding table. False
// without an interface or as soon as the panel, a box or a button can't be added.
bool YorvuEngine::BuildKeybindPanel()
{
    using namespace KeybindWindowLocal;
    namespace L = KeybindLayout;
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    if (ui == nullptr)
        return false;
    // At 100 percent in a 1920 by 1080 window, s is 1, left is (1920 - 1024) / 2 = 448 and top is
    // (1080 - 512) / 2 = 284. At 50 percent they become 704 and 412.
    const float s = ui->scalePercent / 100.0f;
    const float left = (static_cast<float>(renderer->window.width) - L::Width * s) / 2.0f;
    const float top = (static_cast<float>(renderer->window.height) - L::Height * s) / 2.0f;
    // MakeRect takes top, left, bottom, right, so the vertical value comes first in each pair.
    const DXRect rect = MakeRect(top, left, top + L::Height * s, left + L::Width * s);
    const int32_t w =
        ui->AddPanel("Keybind", "panel_keybinds", rect, rect, DXRect(), L::WindowId, false, 0, nullptr, false, true);
    if (w < 0)
        return false;
    DXPanel* window = ui->panels[static_cast<size_t>(w)];
    window->open = 0;
    window->active = 0;
    // Returns the drawn rectangle and writes the clickable one to hit; both share the top-left
    // corner. Rows are 26 apart while a box is drawn 32 high, so neighbouring pictures overlap,
    // but the 24-high hit areas leave a gap of 2 and a click meets one row only.
    auto box = [&](float x, float y, float width, float height, float hitWidth, float hitHeight, DXRect& hit) {
        hit = MakeRect(top + y * s, left + x * s, top + (y + hitHeight) * s, left + (x + hitWidth) * s);
        return MakeRect(top + y * s, left + x * s, top + (y + height) * s, left + (x + width) * s);
    };

    // Counts boxes across all groups. The same number is the switch's position in the window, the
    // argument of its select command and the index of its binding entry, so it must grow by one
    // per added switch and never restart per group.
    int32_t next = 0;
    for (int32_t g = 0; g < L::GroupCount; ++g) {
        const KeybindGroup& group = KeybindGroupAt(g);
        ui->AddLabel(w, group.heading, left + group.headingX * s, top + group.headingY * s, L::LabelWidth * s,
                     L::LabelHeight * s, false, TextColour);
        for (int32_t r = 0; r < group.rowCount; ++r) {
            const KeybindRow& row = group.rows[r];
            // Jump is row 11 of Movement, so its top is 32 + 26 * 11 = 318 before scaling.
            const float rowTop = group.firstBoxTop + L::RowSpacing * static_cast<float>(r);
            ui->AddLabel(w, row.caption, left + group.captionX * s, top + (rowTop + L::CaptionDrop) * s,
                         L::LabelWidth * s, L::LabelHeight * s, false, TextColour);
            for (int32_t b = 0; b < row.boxes; ++b) {
                // A single box goes into the second column, which lines the Misc boxes at 211 up
                // with the right-hand boxes of Movement above them.
                const float x = row.boxes == 2 ? group.boxX[b] : group.boxX[1];
                DXRect hit;
                const DXRect draw = box(x, rowTop, L::BoxWidth, L::BoxHeight, L::BoxHitWidth, L::BoxHitHeight, hit);
                YAction* select = new YorvuAction_KeybindSelect(*this, next);
                if (ui->AddSwitch(w, select, nullptr, "switch_keybinds", draw, hit, next, 0, false) < 0) {
                    // When the switch could not be added the command still belongs to this
                    // function and has to be freed here; after success it must not be.
                    delete select;
                    return false;
                }
                window->switches.back()->SetText("");
                ++next;
            }
        }
    }
    ui->AddLabel(w, L::Hint, left + L::HintX * s, top + L::HintY * s, L::HintWidth, L::HintHeight, false, TextColour);

    const int32_t click = soundManager != nullptr ? soundManager->FindSound(InterfaceSounds, "button_thump") : -1;
    // The case numbers must follow the order of L::Buttons, because the caption is taken from
    // there by the same index: 0 Default, 1 Restore, 2 Apply, 3 Exit.
    for (int32_t i = 0; i < 4; ++i) {
        YAction* command = nullptr;
        switch (i) {
        case 0:
            command = new YorvuAction_KeybindDefault(*this);
            break;
        case 1:
            command = new YorvuAction_KeybindRestore(*this);
            break;
        case 2:
            command = new YorvuAction_KeybindApply(*this);
            break;
        default:
            command = new YorvuAction_KeybindExit(*this);
            break;
        }
        // Without a sound manager the button gets no sound command, so the -1 in click is not used
        // then. The delete below accepts the null pointer.
        YAction* sound = soundManager != nullptr ? new YorvuAction_PlaySound(*soundManager, click) : nullptr;
        DXRect hit;
        const DXRect draw =
            box(L::Buttons[i].x, L::Buttons[i].y, L::BoxWidth, L::BoxHeight, L::BoxHitWidth, L::BoxHitHeight, hit);
        const int32_t index = ui->AddButton(w, command, sound, "button_keybinds", draw, hit, false);
        if (index < 0) {
            delete command;
            delete sound;
            return false;
        }
        window->buttons[static_cast<size_t>(index)]->SetText(L::Buttons[i].caption);
    }
    // Done once the switches exist, as it reaches them by box number; the size test keeps the loop
    // inside the list.
    for (int32_t b = L::FirstDisabledBox; b < L::BoxCount && static_cast<size_t>(b) < window->switches.size(); ++b)
        window->switches[static_cast<size_t>(b)]->disabled = 1;
    return true;
}

// Copies the whole table into the boxes, entry n to box n, and switches off the highlight of each
// one. Commands that change many keys at once call it, while a single captured key updates just
// its own boxes. False when the window doesn't exist.
bool YorvuEngine::RefreshKeybindRows()
{
    using namespace KeybindWindowLocal;
    DXPanel* window = KeybindWindow(*this);
    if (window == nullptr)
        return false;
    for (int32_t entry = 0; entry < KeyBindingTable::EntryCount; ++entry) {
        // Entries beyond the last box have nowhere to be shown.
        if (static_cast<size_t>(entry) >= window->switches.size())
            break;
        window->switches[static_cast<size_t>(entry)]->state = 0;
        SetBoxText(*this, *window, entry, keyBindings.entries[entry].key);
    }
    return true;
}

// Returns true when the window has claimed a key this frame, either newly captured or still held
// from an earlier capture, so that the caller can tell it from a free key.
bool YorvuEngine::PollKeybindCapture()
{
    using namespace KeybindWindowLocal;
    DXPanel* window = KeybindWindow(*this);
    if (window == nullptr)
        return false;
    // The key taken in an earlier frame stays the window's while it is held.
    int32_t& held = keyBindings.capturedKey;
    bool swallowed = false;
    // The range test guards the index, since held is -1 when nothing is captured. Once the key is
    // no longer down, held goes back to -1 and the claim ends.
    if (held >= 0 && held < KeyNameTable::KeyCount && keyNames.states[held] == KeyNameTable::StateDown)
        swallowed = true;
    else
        held = -1;
    const KeyCaptureResult result = CaptureKey(keyBindings, keyNames.edges);
    // With no new key, the answer is still true while the earlier one is held.
    if (!result.taken)
        return swallowed;
    // The cleared entry is blanked before the bound one is written, so if both named the same
    // entry its box would end up showing the new key.
    if (result.clearedEntry >= 0)
        SetBoxText(*this, *window, result.clearedEntry, 0);
    if (result.boundEntry >= 0)
        SetBoxText(*this, *window, result.boundEntry, result.key);
    // Remembered in the binding table for the next call; without it a key kept down would count as
    // claimed for one frame only.
    held = result.key;
    return true;
}

// Makes the box given at construction the selected entry and switches off the other boxes, so at
// most one stays lit. Its own switch state is left as it is, and an argument matching no box
// leaves the selection unchanged.
bool YorvuAction_KeybindSelect::Run()
{
    using namespace KeybindWindowLocal;
    DXPanel* window = KeybindWindow(m_engine);
    if (window == nullptr)
        return false;
    for (size_t i = 0; i < window->switches.size(); ++i) {
        if (static_cast<int32_t>(i) == argument1)
            m_engine.keyBindings.selectedEntry = argument1;
        else
            window->switches[i]->state = 0;
    }
    return true;
}

bool YorvuAction_KeybindDefault::Run()
{
    // The boxes don't follow the table by themselves, so the refresh has to come after the
    // defaults are set.
    m_engine.keyBindings.SetDefaults();
    m_engine.RefreshKeybindRows();
    return true;
}

bool YorvuAction_KeybindRestore::Run()
{
    m_engine.keyBindings.SaveKeys();
    m_engine.RefreshKeybindRows();
    return true;
}

bool YorvuAction_KeybindApply::Run()
{
    KeyBindingTable& table = m_engine.keyBindings;
    for (int32_t i = 0; i < KeyBindingTable::EntryCount; ++i)
        table.entries[i].key = table.editKeys[i];
    m_engine.RefreshKeybindRows();
    m_engine.ApplyKeyBindings();
    return true;
}

// Hides the window and saves the options. Without the window it returns false before saving.
bool YorvuAction_KeybindExit::Run()
{
    using namespace KeybindWindowLocal;
    DXPanel* window = KeybindWindow(m_engine);
    if (window == nullptr)
        return false;
    window->open = 0;
    window->active = 0;
    m_engine.SaveOptions();
    return true;
}
