// A mouse the tests script: a device buffer they fill, a cursor they place
// (screen pixels, the client area at clientLeft, clientTop), a clock they set,
// and a device that can be lost or refuse to be taken.
#pragma once

#include "ui/input/mouse_source.h"

#include <cstdint>
#include <deque>

struct ScriptedMouse : MouseSource {
    bool Acquire() override
    {
        ++acquires;
        if (!acquirable)
            return false;
        lost = false;
        return true;
    }
    void Unacquire() override { ++unacquires; }
    MouseRead Read(MouseRecord& record) override
    {
        ++reads;
        if (lost)
            return MouseRead::Lost;
        if (buffer.empty())
            return MouseRead::Empty;
        record = buffer.front();
        buffer.pop_front();
        return MouseRead::Record;
    }
    bool CursorPosition(int32_t& x, int32_t& y) override
    {
        x = cursorX;
        y = cursorY;
        return true;
    }
    void SetCursorPosition(int32_t x, int32_t y) override
    {
        cursorX = x;
        cursorY = y;
    }
    void ToClient(int32_t& x, int32_t& y) override
    {
        x -= clientLeft;
        y -= clientTop;
    }
    float NowSeconds() override { return now; }

    void Press(uint32_t offset) { buffer.push_back({offset, 0x80, 0, 0}); }
    void Release(uint32_t offset) { buffer.push_back({offset, 0x00, 0, 0}); }
    void Wheel(int32_t notch) { buffer.push_back({MouseOffsetWheel, static_cast<uint32_t>(notch), 0, 0}); }
    void Move() { buffer.push_back({MouseOffsetX, 5, 0, 0}); }

    std::deque<MouseRecord> buffer;
    bool acquirable = true;
    bool lost = false;
    int acquires = 0;
    int unacquires = 0;
    int reads = 0;
    int32_t cursorX = 0;
    int32_t cursorY = 0;
    int32_t clientLeft = 0;
    int32_t clientTop = 0;
    float now = 0.0f;
};
