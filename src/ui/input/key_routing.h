// Where one key message of the game window goes: to the focused text input
// of an open window, to the fixed Tab and Enter rules, or into the engine's
// 256 raw key-down flags (left and right keys told apart, the numeric pad's
// navigation keys and Enter given codes of their own, Print Screen set on
// its key-up too).
//
// Main thread only: the window procedure runs it between frames.
#pragma once

#include <cstdint>

class DXInterface;
class DXPanel;
class DXTextInput;
class EditPlatform;
class KeyNameTable;

// Window and text input ids the fixed rules name.
namespace KeyRoutingIds {
constexpr int32_t ChatConsoleWindow = 4;
constexpr int32_t OptionsWindow = 8;
constexpr int32_t KeybindWindow = 116;
constexpr int32_t ChatLineInput = 1;
constexpr int32_t LinkNameInput = 4;
constexpr int32_t LinkPasswordInput = 5;
constexpr int32_t VendorListingInput = 34;
constexpr int32_t StackSplitInput = 36;
constexpr int32_t VendorBuyInput = 37;
} // namespace KeyRoutingIds

// The login screen's mode.
constexpr int32_t LoginScreenMode = 3;

// What the routing asks of the engine. The game's is the engine itself
// (key_messages_win32.cpp); tests give recorders.
class KeyRoutingServices {
public:
    virtual ~KeyRoutingServices() = default;
    // The current screen mode, read under the client state's lock.
    virtual int32_t ScreenMode() = 0;
    virtual bool LoggedIn() = 0;
    virtual bool EnteredWorld() = 0;
    // Left or right Shift for the scan code (the system's scan-code map).
    virtual uint32_t ShiftKeyFromScanCode(uint32_t scanCode) = 0;
    // The chat line's step after it took a key-down.
    virtual void ChatLineKey(uint32_t virtualKey, bool finished) = 0;
    virtual void ApplyStackSplit() = 0;
    virtual void SendVendorBuy() = 0;
};

// The system's left or right Shift for a scan code (keyboard_layout_win32.cpp).
uint32_t SystemShiftKeyFromScanCode(uint32_t scanCode);

// The raw flag's code for a key message: 255 and codes past the table are
// dropped (255); Shift, Ctrl and Alt become their left or right codes, the
// extended Enter the numeric pad's, and the non-extended navigation keys
// the numeric pad's.
uint32_t RawKeyCode(uint32_t virtualKey, intptr_t lParam, KeyRoutingServices& services);

class KeyRouter {
public:
    // ui may be null (no interface yet): every key then goes to the flags.
    KeyRouter(DXInterface* ui, DXTextInput* chatLine, uint8_t (&keyDown)[256], const KeyNameTable& keys,
              EditPlatform& platform, void* ownerWindow, KeyRoutingServices& services);

    // One WM_KEYDOWN / WM_SYSKEYDOWN (up false) or WM_KEYUP / WM_SYSKEYUP.
    void OnKeyMessage(uint32_t virtualKey, intptr_t lParam, bool up);

private:
    void ClearFlags();
    // The Enter key-up rules in the world; focused (in window) may be null.
    void EnterReleased(DXTextInput* focused, DXPanel* window);
    // Offers a key-down to the first focused input of an open window; true
    // when one took it.
    bool OfferToTextInput(uint32_t virtualKey);

    DXInterface* m_ui;
    DXTextInput* m_chatLine;
    uint8_t (&m_keyDown)[256];
    const KeyNameTable& m_keys;
    EditPlatform& m_platform;
    void* m_ownerWindow;
    KeyRoutingServices& m_services;
};
