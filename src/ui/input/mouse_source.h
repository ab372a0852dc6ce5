// What the mouse poll reads: the buffered records of the DirectInput mouse
// and the Windows cursor. The game's source is the DirectInput device
// (dx_input_win32.cpp); tests script one.
#pragma once

#include <cstdint>

// One buffered record: which part of the mouse changed (the offset of that
// part in the device's state) and its value.
struct MouseRecord {
    uint32_t offset = 0;
    uint32_t data = 0;
    uint32_t timeStamp = 0;
    uint32_t sequence = 0;
};

// Offsets of the mouse's parts in its device state.
constexpr uint32_t MouseOffsetX = 0;
constexpr uint32_t MouseOffsetY = 4;
constexpr uint32_t MouseOffsetWheel = 8;
constexpr uint32_t MouseOffsetButton0 = 12;
constexpr uint32_t MouseOffsetButton1 = 13;
constexpr uint32_t MouseOffsetButton2 = 14;
// Bit 7 of a button record's value: the button is down.
constexpr uint32_t MouseButtonDownBit = 0x80;

enum class MouseRead {
    Record,  // one record read
    Empty,   // no record waiting
    Lost,    // the device was lost or is not acquired
    Failed,  // any other failure
};

class MouseSource {
public:
    virtual ~MouseSource() = default;
    // Takes the device; true when it is now acquired.
    virtual bool Acquire() = 0;
    virtual void Unacquire() = 0;
    // The next buffered record.
    virtual MouseRead Read(MouseRecord& record) = 0;
    // The cursor's screen position; false when it cannot be read.
    virtual bool CursorPosition(int32_t& x, int32_t& y) = 0;
    virtual void SetCursorPosition(int32_t x, int32_t y) = 0;
    // A screen position made relative to the game window's client area.
    virtual void ToClient(int32_t& x, int32_t& y) = 0;
    // The system clock, seconds.
    virtual float NowSeconds() = 0;
};
