// The DirectInput 8 mouse: buffered, foreground, exclusive in full screen.
#include "ui/input/dx_input.h"

// The version must be defined before dinput.h is included, because that header picks its interface
// declarations from it.
#define DIRECTINPUT_VERSION 0x0800
#include <windows.h>
#include <dinput.h>
#include <mmsystem.h>

#include "core/error_reporter.h"

// Read copies DirectInput's dwOfs into the record unchanged, so the portable offsets have to equal
// the DIMOFS values. A mismatch stops the build here instead of sending movement to the wrong
// axis.
static_assert(MouseOffsetX == DIMOFS_X && MouseOffsetY == DIMOFS_Y && MouseOffsetWheel == DIMOFS_Z,
              "mouse axis offsets");
static_assert(MouseOffsetButton0 == DIMOFS_BUTTON0 && MouseOffsetButton1 == DIMOFS_BUTTON1 &&
                  MouseOffsetButton2 == DIMOFS_BUTTON2,
              "mouse button offsets");

namespace {

// A DirectInput device has no buffer until a size is set, and GetDeviceData needs one.
constexpr DWORD kBufferedRecords = 64;

// Owns one reference to the device and the event handle, and gives both up in its destructor;
// copying is deleted so that neither is released twice.
class DirectInputMouse : public MouseSource {
public:
    DirectInputMouse(HWND window, IDirectInputDevice8A* device, HANDLE event)
        : m_window(window), m_device(device), m_event(event)
    {
    }
    ~DirectInputMouse() override
    {
        // The order matters: DirectInput refuses to change the event of an acquired device, and
        // the handle may be closed only once the device no longer signals it.
        m_device->Unacquire();
        m_device->SetEventNotification(nullptr);
        m_device->Release();
        if (m_event != nullptr)
            CloseHandle(m_event);
    }
    DirectInputMouse(const DirectInputMouse&) = delete;
    DirectInputMouse& operator=(const DirectInputMouse&) = delete;

    bool Acquire() override
    {
        const HRESULT result = m_device->Acquire();
        // S_FALSE means the device was already acquired, which counts as success.
        return result == DI_OK || result == S_FALSE;
    }
    void Unacquire() override { m_device->Unacquire(); }
    MouseRead Read(MouseRecord& record) override
    {
        DIDEVICEOBJECTDATA data = {};
        // One record per call: count goes in as the room in data and comes back as the number
        // read. The zero flags argument removes the record from the buffer, so repeated calls walk
        // through it in order until Empty.
        DWORD count = 1;
        const HRESULT result = m_device->GetDeviceData(sizeof data, &data, &count, 0);
        // Losing the device is told apart from other failures, since only an acquire can bring it
        // back.
        if (result == DIERR_INPUTLOST || result == DIERR_NOTACQUIRED)
            return MouseRead::Lost;
        if (FAILED(result))
            return MouseRead::Failed;
        if (count == 0)
            return MouseRead::Empty;
        record.offset = data.dwOfs;
        record.data = data.dwData;
        record.timeStamp = data.dwTimeStamp;
        record.sequence = data.dwSequence;
        return MouseRead::Record;
    }
    bool CursorPosition(int32_t& x, int32_t& y) override
    {
        POINT p;
        if (!GetCursorPos(&p))
            return false;
        x = p.x;
        y = p.y;
        return true;
    }
    void SetCursorPosition(int32_t x, int32_t y) override { SetCursorPos(x, y); }
    void ToClient(int32_t& x, int32_t& y) override
    {
        POINT p = {x, y};
        // When the conversion fails, x and y keep their screen coordinates.
        if (ScreenToClient(m_window, &p)) {
            x = p.x;
            y = p.y;
        }
    }
    // timeGetTime counts milliseconds, so 1500 becomes 1.5.
    float NowSeconds() override { return static_cast<float>(timeGetTime()) * 0.001f; }

private:
    HWND m_window;
    IDirectInputDevice8A* m_device;
    HANDLE m_event;
};

} // namespace

bool DXInput::Create(void* gameWindow, void* instance, bool exclusive)
{
    window = gameWindow;
    IDirectInput8A* created = nullptr;
    if (FAILED(DirectInput8Create(static_cast<HINSTANCE>(instance), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                  reinterpret_cast<void**>(&created), nullptr))) {
        // Release runs before the message is shown, so nothing half made is left while the report
        // is up.
        Release();
        ReportError(gameWindow, "Create Input Device Failed!");
        return false;
    }
    m_directInput = created;
    WINDOWINFO info = {};
    info.cbSize = sizeof info;
    GetWindowInfo(static_cast<HWND>(gameWindow), &info);
    // rcClient is in screen coordinates, so the size is a difference: left 100 and right 1124 give
    // a width of 1024.
    const int32_t width = info.rcClient.right - info.rcClient.left;
    const int32_t height = info.rcClient.bottom - info.rcClient.top;
    if (!CreateMouse(width, height, exclusive)) {
        Release();
        ReportError(nullptr, "Create Mouse Failed!");
        return false;
    }
    return true;
}

bool DXInput::CreateMouse(int32_t width, int32_t height, bool exclusive)
{
    if (m_directInput == nullptr)
        return false;
    if (m_source != nullptr)
        m_source->Unacquire();
    // The old device goes before the new one is made. If a later step fails, no source is left and
    // acquired is already false.
    m_source.reset();
    acquired = false;

    HWND gameWindow = static_cast<HWND>(window);
    IDirectInputDevice8A* device = nullptr;
    if (FAILED(m_directInput->CreateDevice(GUID_SysMouse, &device, nullptr)))
        return false;
    const DWORD level = DISCL_FOREGROUND | (exclusive ? DISCL_EXCLUSIVE : DISCL_NONEXCLUSIVE);
    HANDLE event = nullptr;
    DIPROPDWORD buffer = {};
    buffer.diph.dwSize = sizeof buffer;
    buffer.diph.dwHeaderSize = sizeof buffer.diph;
    buffer.diph.dwObj = 0;
    buffer.diph.dwHow = DIPH_DEVICE;
    buffer.dwData = kBufferedRecords;
    // The chain stops at the first failure. Format, cooperative level, event and buffer size all
    // have to be set while the device is unacquired, so this is finished before UseMouse tries to
    // acquire it.
    const bool ready = SUCCEEDED(device->SetDataFormat(&c_dfDIMouse)) &&
                       SUCCEEDED(device->SetCooperativeLevel(gameWindow, level)) &&
                       (event = CreateEventA(nullptr, FALSE, FALSE, nullptr)) != nullptr &&
                       SUCCEEDED(device->SetEventNotification(event)) &&
                       SUCCEEDED(device->SetProperty(DIPROP_BUFFERSIZE, &buffer.diph));
    if (!ready) {
        // No DirectInputMouse owns the device or the event yet, so they are released by hand, in
        // the destructor's order. The event is still null when the chain stopped before creating
        // it.
        device->SetEventNotification(nullptr);
        device->Release();
        if (event != nullptr)
            CloseHandle(event);
        return false;
    }
    // From here the source owns both device and event.
    UseMouse(std::make_unique<DirectInputMouse>(gameWindow, device, event), width, height, exclusive);
    return true;
}

void DXInput::ReleaseDirectInput()
{
    if (m_directInput != nullptr)
        m_directInput->Release();
    m_directInput = nullptr;
}
