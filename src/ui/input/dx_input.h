// The client's one DirectInput object: it reads the mouse alone (the
// keyboard comes through the window's key messages). Once a frame PollMouse
// turns the device's buffered records into button states with one-frame
// press and release values, a wheel delta, the cursor position and movement,
// and the strongest recent movement.
//
// Made at start-up after the camera, deleted at shutdown after the sound
// manager. Main thread only (the window procedure's activation handling and
// the frame).
#pragma once

#include "ui/input/mouse_source.h"
#include "ui/input/mouse_state.h"

#include <cstdint>
#include <memory>

struct IDirectInput8A;

class DXInput {
public:
    DXInput() = default;
    ~DXInput();
    DXInput(const DXInput&) = delete;
    DXInput& operator=(const DXInput&) = delete;

    // DirectInput and the mouse for the game window; exclusive in full
    // screen. A failure releases everything and is reported ("Create Input
    // Device Failed!" with the window as owner, or "Create Mouse Failed!").
    bool Create(void* window, void* instance, bool exclusive);
    // A new mouse device on the DirectInput object; false when a step of its
    // set-up fails.
    bool CreateMouse(int32_t clientWidth, int32_t clientHeight, bool exclusive);
    // Makes source the mouse: the previous one is released (its cursor
    // position kept), the state record starts afresh from the cursor and
    // the device is acquired when it can be (a failed acquire is retried by
    // OnActivate).
    void UseMouse(std::unique_ptr<MouseSource> source, int32_t clientWidth, int32_t clientHeight,
                  bool exclusive);
    void Release();

    // Acquires the device when it is not; records that waited meanwhile are
    // thrown away.
    void OnActivate();
    // Unacquires it; the three buttons read as released.
    void OnDeactivate();
    // Once a frame, before the key states: see mouse_state.h. Nothing is
    // read while the device is not acquired; a lost device is acquired
    // again by the next OnActivate.
    void PollMouse();

    MouseState mouse;
    bool acquired = false;
    void* window = nullptr;
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;

private:
    void UpdateCursor(int32_t wheelMovement);
    void UpdatePeak(float now);
    // The DirectInput object (dx_input_win32.cpp).
    void ReleaseDirectInput();

    IDirectInput8A* m_directInput = nullptr;
    std::unique_ptr<MouseSource> m_source;
};
