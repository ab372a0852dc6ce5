/*
 * Turns buffered mouse records and the cursor position into the mouse state of one frame. UseMouse
 * installs a source and resets the state, and OnActivate and OnDeactivate take and give up the
 * device. PollMouse, meant to run once a frame, ages the buttons, reads records, then calls
 * UpdateCursor for movement and UpdatePeak for the strongest recent movement. The acquired flag
 * links them: while it is false, no records are polled.
 */
#include "ui/input/dx_input.h"

#include <cmath>
#include <initializer_list>

namespace {

// The button a record is about; null for other records.
int32_t* ButtonOf(MouseState& mouse, uint32_t offset)
{
    switch (offset) {
    case MouseOffsetButton0: return &mouse.left;
    case MouseOffsetButton1: return &mouse.right;
    case MouseOffsetButton2: return &mouse.middle;
    default: return nullptr;
    }
}

constexpr float kPeakLifeSeconds = 0.25f;

} // namespace

DXInput::~DXInput() { Release(); }

void DXInput::Release()
{
    // Unacquire needs the live source, so it comes before the reset.
    if (m_source != nullptr)
        m_source->Unacquire();
    m_source.reset();
    ReleaseDirectInput();
    acquired = false;
}

void DXInput::UseMouse(std::unique_ptr<MouseSource> source, int32_t width, int32_t height, bool exclusive)
{
    const int32_t keptX = mouse.x;
    const int32_t keptY = mouse.y;
    if (m_source != nullptr)
        m_source->Unacquire();
    m_source = std::move(source);
    acquired = false;
    clientWidth = width;
    clientHeight = height;

    mouse = MouseState();
    mouse.left = mouse.right = mouse.middle = MouseReleased;
    mouse.clientCoordinates = exclusive ? 0 : 1;
    mouse.x = width / 2;
    mouse.y = height / 2;
    mouse.minimumX = 0;
    mouse.maximumX = width - 16;
    mouse.minimumY = 0;
    mouse.maximumY = height - 16;
    mouse.values[0] = 0;
    mouse.values[1] = 100;
    mouse.values[2] = 16;
    // Sets lastX and lastY from the current cursor, so the next poll measures movement from there.
    // It also overwrites x and y, which is why the kept position is put back afterwards.
    UpdateCursor(0);
    // Zero stands for no earlier position: an old x of 300 is restored, an old 0 leaves what
    // UpdateCursor set.
    if (keptX != 0)
        mouse.x = keptX;
    if (keptY != 0)
        mouse.y = keptY;

    // If this fails, acquired stays false and a later OnActivate tries again.
    if (m_source != nullptr && m_source->Acquire())
        acquired = true;
}

void DXInput::OnActivate()
{
    // Returns at once when the device is already held, so repeated calls do not throw away fresh
    // records.
    if (m_source == nullptr || acquired)
        return;
    if (!m_source->Acquire())
        return;
    acquired = true;
    MouseRecord stale;
    // Drops what was buffered before activation, so old clicks do not reach the first poll.
    while (m_source->Read(stale) == MouseRead::Record) {
    }
}

void DXInput::OnDeactivate()
{
    if (m_source != nullptr)
        m_source->Unacquire();
    // Keeps a held button from staying down while inactive; the next PollMouse turns the released
    // state into up.
    mouse.left = mouse.right = mouse.middle = MouseReleased;
    acquired = false;
}

void DXInput::PollMouse()
{
    // Pressed and released last for a single poll. This runs before the acquired test, so the
    // states settle even without the device.
    for (int32_t* button : {&mouse.left, &mouse.right, &mouse.middle}) {
        if (*button == MouseReleased)
            *button = MouseUp;
        else if (*button == MousePressed)
            *button = MouseHeld;
    }
    mouse.dx = mouse.dy = mouse.wheel = 0;
    if (!acquired || m_source == nullptr)
        return;

    int32_t wheelSum = 0;
    for (;;) {
        MouseRecord record;
        const MouseRead read = m_source->Read(record);
        if (read == MouseRead::Lost) {
            // Taken again by the next frame's OnActivate, never read while lost.
            acquired = false;
            break;
        }
        if (read != MouseRead::Record)
            break;
        mouse.lastRecord = record;
        if (record.offset == MouseOffsetWheel) {
            // Wheel steps add up within a frame. The cast restores the sign: 0xFFFFFF88 is -120.
            wheelSum += static_cast<int32_t>(record.data);
            continue;
        }
        int32_t* button = ButtonOf(mouse, record.offset);
        if (button == nullptr)
            continue;
        // With a press and a release both buffered, the first poll gives pressed, the second ages
        // it to held and then gives released, and the third gives up. Without the break below, the
        // press would be lost.
        if ((record.data & MouseButtonDownBit) != 0) {
            if (*button != MouseHeld)
                *button = MousePressed;
        } else if (*button != MouseUp) {
            *button = MouseReleased;
        }
        // One button change a frame; later records wait for the next polls.
        break;
    }
    UpdateCursor(wheelSum);
    UpdatePeak(m_source->NowSeconds());
}

void DXInput::UpdateCursor(int32_t wheelMovement)
{
    // Starting from the last position gives zero movement outside recentre mode when there is no
    // source.
    int32_t cursorX = mouse.lastX;
    int32_t cursorY = mouse.lastY;
    if (m_source != nullptr)
        m_source->CursorPosition(cursorX, cursorY);
    // Movement is the distance from the centre, and the cursor is then put back: at client width
    // 800, a cursor at 410 gives dx 10.
    if (mouse.recentre != 0) {
        const int32_t centreX = clientWidth / 2;
        const int32_t centreY = clientHeight / 2;
        mouse.dx = cursorX - centreX;
        mouse.dy = cursorY - centreY;
        mouse.x = mouse.lastX = centreX;
        mouse.y = mouse.lastY = centreY;
        if (m_source != nullptr)
            m_source->SetCursorPosition(centreX, centreY);
    } else {
        mouse.dx = cursorX - mouse.lastX;
        mouse.dy = cursorY - mouse.lastY;
        // lastX and lastY keep the unconverted position, since ToClient changes just x and y.
        // Storing converted values would make the next difference mix two coordinate systems.
        mouse.x = mouse.lastX = cursorX;
        mouse.y = mouse.lastY = cursorY;
        if (mouse.clientCoordinates != 0 && m_source != nullptr)
            m_source->ToClient(mouse.x, mouse.y);
    }
    mouse.wheel = wheelMovement;
    mouse.totalWheel += wheelMovement;
}

void DXInput::UpdatePeak(float now)
{
    // Expiry comes first, so the movement of this same call can start a new peak.
    if (now - mouse.peakTime > kPeakLifeSeconds)
        mouse.peakX = mouse.peakY = 0.0f;
    const float dx = static_cast<float>(mouse.dx);
    const float dy = static_cast<float>(mouse.dy);
    bool xChanged = false;
    bool yChanged = false;
    if (std::fabs(dx) > std::fabs(mouse.peakX)) {
        mouse.peakX = dx;
        xChanged = true;
    }
    if (std::fabs(dy) > std::fabs(mouse.peakY)) {
        mouse.peakY = dy;
        yChanged = true;
    }
    // One axis survives, and a tie goes to y. From zero, dx -12 and dy 5 leave peakX -12 and peakY
    // 0. A following dx 3 and dy 5 changes neither, and the time is not renewed because the
    // surviving axis did not grow.
    if (std::fabs(mouse.peakX) > std::fabs(mouse.peakY)) {
        mouse.peakY = 0.0f;
        if (xChanged)
            mouse.peakTime = now;
    } else {
        mouse.peakX = 0.0f;
        if (yChanged)
            mouse.peakTime = now;
    }
}
