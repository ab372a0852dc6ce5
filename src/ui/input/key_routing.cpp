/*
 * Decides where each key message goes: to the login Tab handling, the Enter handling, a focused
 * text input, or the raw key-down flags. OnKeyMessage tries these in that order and stops at the
 * first that takes the message, so a key typed into an input never sets its flag. What does reach
 * the flags goes through RawKeyCode, which separates left from right and pad from main keys. The
 * flag array belongs to the caller and is changed in place.
 */
#include "ui/input/key_routing.h"

#include "ui/interface.h"
#include "ui/input/virtual_keys.h"
#include "ui/text/text_input.h"
#include "ui/widgets/button.h"
#include "ui/windows/panel.h"

#include <cstring>

namespace {

// Stands for a message to ignore. Codes of 255 and above all become this value, so a code that
// passes the check is a valid index into the 256 flags.
constexpr uint32_t DroppedCode = 255;
// Bit 24 of a key message's lParam is set for the keys added on enhanced keyboards, such as the
// separate arrows, right Ctrl and the pad's Enter.
constexpr intptr_t ExtendedKeyBit = intptr_t(1) << 24;

// The numeric pad's code of a navigation key sent without the extended bit.
uint32_t NumpadCode(uint32_t virtualKey)
{
    using namespace VirtualKey;
    // With Num Lock off the pad sends navigation codes. Mapping them back gives a pad key the same
    // flag in either Num Lock state: its 4 key arrives as Left and becomes Numpad4.
    switch (virtualKey) {
    case Clear: return Numpad5;
    case Prior: return Numpad9;
    case Next: return Numpad3;
    case End: return Numpad1;
    case Home: return Numpad7;
    case Left: return Numpad4;
    case Up: return Numpad8;
    case Right: return Numpad6;
    case Down: return Numpad2;
    case Insert: return Numpad0;
    case Delete: return Decimal;
    default: return virtualKey;
    }
}

} // namespace

uint32_t RawKeyCode(uint32_t virtualKey, intptr_t lParam, KeyRoutingServices& services)
{
    using namespace VirtualKey;
    if (virtualKey >= DroppedCode)
        return DroppedCode;
    const bool extended = (lParam & ExtendedKeyBit) != 0;
    switch (virtualKey) {
    case Shift: {
        // Both Shift keys arrive without a distinguishing extended bit, so the scan code in bits
        // 16 to 23 has to tell them apart.
        const uint32_t code = services.ShiftKeyFromScanCode(static_cast<uint32_t>(lParam >> 16) & 0xFF);
        return code < DroppedCode ? code : DroppedCode;
    }
    case Control:
        return extended ? RightControl : LeftControl;
    case Menu:
        return extended ? RightMenu : LeftMenu;
    case Return:
        return extended ? NumpadEnter : Return;
    default:
        // The separate arrows and paging keys carry the extended bit and keep their code; without
        // it the same code came from the pad.
        return extended ? virtualKey : NumpadCode(virtualKey);
    }
}

KeyRouter::KeyRouter(DXInterface* ui, DXTextInput* chatLine, uint8_t (&keyDown)[256], const KeyNameTable& keys,
                     EditPlatform& platform, void* ownerWindow, KeyRoutingServices& services)
    : m_ui(ui), m_chatLine(chatLine), m_keyDown(keyDown), m_keys(keys), m_platform(platform),
      m_ownerWindow(ownerWindow), m_services(services)
{
}

// A key still held afterwards counts as up until its next key-down message.
void KeyRouter::ClearFlags() { std::memset(m_keyDown, 0, sizeof m_keyDown); }

void KeyRouter::OnKeyMessage(uint32_t virtualKey, intptr_t lParam, bool up)
{
    using namespace KeyRoutingIds;

    // 1. The active window and the focused input (the last found wins).
    int32_t activeWindow = -1;
    DXTextInput* focused = nullptr;
    DXPanel* focusedWindow = nullptr;
    if (m_ui != nullptr) {
        for (DXPanel* panel : m_ui->panels) {
            // Closed windows are skipped, so an input left focused in one gets nothing.
            if (panel->open == 0)
                continue;
            if (panel->active != 0)
                activeWindow = panel->id;
            for (DXTextInput* input : panel->textInputs) {
                if (input->focused != 0) {
                    focused = input;
                    focusedWindow = panel;
                }
            }
        }
    }

    // 2-3. Tab on the login screen moves between the account-link inputs.
    if (m_services.ScreenMode() == LoginScreenMode && !m_services.LoggedIn() && virtualKey == VirtualKey::Tab &&
        !up) {
        if (m_ui != nullptr) {
            DXTextInput* name = m_ui->FindTextInput(LinkNameInput);
            DXTextInput* password = m_ui->FindTextInput(LinkPasswordInput);
            if (name != nullptr && name->focused != 0)
                m_ui->FocusTextInput(LinkPasswordInput, false);
            else if (password != nullptr && password->focused != 0)
                m_ui->FocusTextInput(LinkNameInput, false);
        }
        // The Tab is used up even when neither input had the focus, and sets no flag.
        return;
    }

    // 4. Enter released in the world.
    if (up && virtualKey == VirtualKey::Return && m_services.EnteredWorld()) {
        // This tests the code as sent, before RawKeyCode, so the pad's Enter acts the same as the
        // main one.
        EnterReleased(focused, focusedWindow);
        return;
    }

    // 5. Key-downs go to a focused input, unless the options or key-binding
    // window is in front (those capture keys through the flags).
    if (!up && activeWindow != OptionsWindow && activeWindow != KeybindWindow && OfferToTextInput(virtualKey))
        return;

    // 6-9. The raw flags.
    const uint32_t code = RawKeyCode(virtualKey, lParam, m_services);
    if (code == DroppedCode)
        return;
    if (code == VirtualKey::Snapshot) {
        // The system reports Print Screen only with its key-up.
        m_keyDown[code] = 1;
        return;
    }
    m_keyDown[code] = up ? 0 : 1;
}

void KeyRouter::EnterReleased(DXTextInput* focused, DXPanel* window)
{
    using namespace KeyRoutingIds;
    // With nothing focused, Enter opens the chat line; with the chat line focused it leaves it
    // again. The other three inputs confirm their window's action, and any other input only has
    // the flags cleared.
    if (focused == nullptr) {
        if (m_ui != nullptr) {
            m_ui->FocusTextInput(ChatLineInput, true);
            m_ui->FocusPanel(ChatConsoleWindow);
        }
    } else if (focused->id == ChatLineInput) {
        // No null check is needed: a focused input was found through m_ui.
        m_ui->FocusTextInput(-1, false);
    } else if (focused->id == VendorListingInput) {
        // The fourth button is run as if clicked, so the size is checked before indexing.
        if (window->buttons.size() >= 4 && window->buttons[3]->clickAction != nullptr)
            window->buttons[3]->clickAction->Run();
    } else if (focused->id == StackSplitInput) {
        m_services.ApplyStackSplit();
    } else if (focused->id == VendorBuyInput) {
        m_services.SendVendorBuy();
    }
    // Done in every case, so keys held while the focus changes do not stay down in the flags.
    ClearFlags();
}

// Gives the key to the first focused input in panel order and returns true whatever the input did
// with it; false means no open window has a focused input.
bool KeyRouter::OfferToTextInput(uint32_t virtualKey)
{
    if (m_ui == nullptr)
        return false;
    for (DXPanel* panel : m_ui->panels) {
        if (panel->open == 0)
            continue;
        for (DXTextInput* input : panel->textInputs) {
            if (input->focused == 0)
                continue;
            const bool finished = input->EditKey(virtualKey, m_ownerWindow, input->multiLine != 0,
                                                 input->characterClass, input->spacesAllowed != 0, m_keys,
                                                 m_platform);
            // Comes after the edit, so the chat line's handling sees the text with this key
            // already applied.
            if (input == m_chatLine)
                m_services.ChatLineKey(virtualKey, finished);
            // The edit may have changed line lengths, so the lines are broken again, by character
            // or by word.
            if (input->multiLine != 0) {
                if (input->characterWrap != 0)
                    input->ReflowBreak();
                else
                    input->ReflowWords();
            }
            // Only 0 and 1 choose a word of the panel to bind to; the panel's last word is passed
            // along in both cases.
            if (input->boundValue == 0 || input->boundValue == 1)
                input->ApplyBoundValue(panel->builderWords[input->boundValue],
                                       panel->builderWords[DXPanel::BuilderWordCount - 1]);
            return true;
        }
    }
    return false;
}
