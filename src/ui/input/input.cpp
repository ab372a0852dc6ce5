/*
 * Reads the mouse through a buffered DirectInput device and fills a table with the keyboard
 * layout's key names. Create sets the device up but does not acquire it; OnActivate does that, and
 * until then PollMouse reads no records. PollMouse runs once a frame, first ageing the button
 * states and then applying the buffered records over them.
 */
#include "ui/input/input.h"

#include "core/text.h"

#include <cstdio>

DXInput::~DXInput()
{
    // Either pointer may be null or set here, because Create returns at its first failed step and
    // leaves what it already made for this destructor.
    if (m_mouse != nullptr) {
        m_mouse->Unacquire();
        m_mouse->Release();
    }
    if (m_directInput != nullptr)
        m_directInput->Release();
}

bool DXInput::Create(HWND window, HINSTANCE instance, bool fullScreen)
{
    m_window = window;
    if (FAILED(DirectInput8Create(instance, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                  reinterpret_cast<void**>(&m_directInput), nullptr)))
        return false;
    if (FAILED(m_directInput->CreateDevice(GUID_SysMouse, &m_mouse, nullptr)))
        return false;
    if (FAILED(m_mouse->SetDataFormat(&c_dfDIMouse)))
        return false;
    DWORD level = DISCL_FOREGROUND | (fullScreen ? DISCL_EXCLUSIVE : DISCL_NONEXCLUSIVE);
    if (FAILED(m_mouse->SetCooperativeLevel(window, level)))
        return false;
    DIPROPDWORD buffer = {};
    buffer.diph.dwSize = sizeof buffer;
    buffer.diph.dwHeaderSize = sizeof buffer.diph;
    buffer.diph.dwHow = DIPH_DEVICE;
    // The same number of records as PollMouse's array, so one read can empty a full buffer.
    buffer.dwData = 64;
    return SUCCEEDED(m_mouse->SetProperty(DIPROP_BUFFERSIZE, &buffer.diph));
}

void DXInput::OnActivate()
{
    // A failed acquire leaves the flag false, so the next activation tries again.
    if (m_mouse != nullptr && !m_acquired)
        m_acquired = SUCCEEDED(m_mouse->Acquire());
}

void DXInput::OnDeactivate()
{
    if (m_mouse != nullptr)
        m_mouse->Unacquire();
    m_acquired = false;
}

void DXInput::PollMouse()
{
    mouse.dx = mouse.dy = mouse.wheel = 0;
    // Last frame's changes become steady states: a release (0) turns into up (1) and a press (2)
    // into held (3). A button pressed and kept down thus reads 2, 3, 3. This must come before the
    // records, which write the new 0 and 2.
    for (uint8_t& b : mouse.buttons) {
        if (b == 0)
            b = 1;
        else if (b == 2)
            b = 3;
    }
    if (m_mouse != nullptr && m_acquired) {
        DIDEVICEOBJECTDATA data[64];
        DWORD count = 64;
        HRESULT result = m_mouse->GetDeviceData(sizeof data[0], data, &count, 0);
        // Clearing the flag stops further reads until OnActivate acquires the device again.
        if (result == DIERR_INPUTLOST || result == DIERR_NOTACQUIRED) {
            m_acquired = false;
            count = 0;
        } else if (FAILED(result)) {
            count = 0;
        }
        for (DWORD i = 0; i < count; ++i) {
            const DIDEVICEOBJECTDATA& d = data[i];
            // For a button the 0x80 bit of the data means pressed; the axis cases ignore this
            // value and add the signed movement instead.
            bool down = (d.dwData & 0x80) != 0;
            switch (d.dwOfs) {
            case DIMOFS_X: mouse.dx += static_cast<int32_t>(d.dwData); break;
            case DIMOFS_Y: mouse.dy += static_cast<int32_t>(d.dwData); break;
            case DIMOFS_Z: mouse.wheel += static_cast<int32_t>(d.dwData); break;
            case DIMOFS_BUTTON0: mouse.buttons[0] = down ? 2 : 0; break;
            case DIMOFS_BUTTON1: mouse.buttons[1] = down ? 2 : 0; break;
            case DIMOFS_BUTTON2: mouse.buttons[2] = down ? 2 : 0; break;
            default: break;
            }
        }
    }
    POINT p;
    // The position is read even while the device is not acquired, and keeps its last value when
    // either call fails.
    if (GetCursorPos(&p) && ScreenToClient(m_window, &p)) {
        mouse.x = p.x;
        mouse.y = p.y;
    }
}

uint32_t KeyNameTable::Build(YTextShort* keyNames)
{
    for (int key = 0; key < 256; ++key) {
        UINT scan = MapVirtualKeyExA(static_cast<UINT>(key), 0, GetKeyboardLayout(0));
        char name[64] = {};
        // GetKeyNameText expects the scan code in bits 16 to 23, as in a key message: 0x1E is
        // passed as 0x1E0000. A key with no scan code or no name gets an empty string.
        if (scan != 0 && GetKeyNameTextA(static_cast<LONG>(scan << 16), name, sizeof name) > 0)
            keyNames[key] = name;
        else
            keyNames[key] = "";
    }
    return 0;
}
