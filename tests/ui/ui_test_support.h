// Stand-ins for what the interface's pieces meet outside themselves: a
// rectangle builder that records the quads asked for, a text sink that
// records the lines drawn, and commands that log their runs.
#pragma once

#include "actions/action.h"
#include "render/device/rect_builder.h"
#include "ui/input/mouse_state.h"
#include "ui/text/text_sink.h"

#include <cstdint>
#include <string>
#include <vector>

// Screen halves 320 x 240 (a 640 x 480 screen). Records the quads asked
// for and makes no buffer.
class RecordingRectBuilder : public DXRectBuilder {
public:
    // The records are filled by position in braces, so a change in the order of these fields must
    // be carried into the three methods below.
    struct Quad {
        bool offset;
        float tileSize;
        bool sizeRelative;
        float atlasX;
        float atlasY;
        float top, left, bottom, right;
    };

    ScreenHalves Halves() const override { return {320, 240}; }
    // Returns null since there is no device to make a buffer with; a test reads what was asked for
    // from quads.
    IDirect3DVertexBuffer9* CreateRectVB(float textureSize, bool sizeRelative, float top, float left, float bottom,
                                         float right) override
    {
        quads.push_back({false, textureSize, sizeRelative, 0.0f, 0.0f, top, left, bottom, right});
        return nullptr;
    }
    IDirect3DVertexBuffer9* CreateRectVBOffset(float offsetX, float offsetY, float textureSize, float top, float left,
                                               float bottom, float right) override
    {
        quads.push_back({true, textureSize, false, offsetX, offsetY, top, left, bottom, right});
        return nullptr;
    }
    // Kept apart from quads, so that a test can tell a moved rectangle from a new one. The buffer
    // isn't recorded, and the tile fields are filled with zeros.
    bool ResetRectVB(IDirect3DVertexBuffer9*, float top, float left, float bottom, float right) override
    {
        resets.push_back({false, 0.0f, false, 0.0f, 0.0f, top, left, bottom, right});
        return true;
    }

    std::vector<Quad> quads;
    std::vector<Quad> resets;
};

class RecordingTextSink : public TextSink {
public:
    // The last two fields carry news only from DrawColumnLine; DrawLine leaves them empty and
    // false.
    struct Line {
        float x;
        float y;
        uint32_t colour;
        std::string text;
        uint32_t timeMs;
        uint32_t flags;
        int32_t selectionStart;
        int32_t selectionEnd;
        std::vector<float> stops;
        bool centredColumns;
    };
    // The text is copied into a std::string, so a record stays valid after the caller's buffer is
    // gone. The pointer must not be null.
    void DrawLine(float x, float y, uint32_t colour, const char* text, uint32_t timeMs, uint32_t flags,
                  int32_t selectionStart, int32_t selectionEnd) override
    {
        lines.push_back({x, y, colour, text, timeMs, flags, selectionStart, selectionEnd, {}, false});
    }
    void DrawColumnLine(float x, float y, uint32_t colour, const char* text, uint32_t timeMs, uint32_t flags,
                        int32_t selectionStart, int32_t selectionEnd, const std::vector<float>* stops,
                        const std::vector<uint8_t>* centredStops) override
    {
        // Null stops are recorded as an empty list, and of the centred stops only whether they
        // were given.
        lines.push_back({x, y, colour, text, timeMs, flags, selectionStart, selectionEnd,
                         stops != nullptr ? *stops : std::vector<float>(), centredStops != nullptr});
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const Line& line : lines)
            texts.push_back(line.text);
        return texts;
    }
    std::vector<Line> lines;
};

// Writes "<name>.Run" or "<name>.Source" into a shared log.
class RecordingAction : public YAction {
public:
    // The log is held by reference and must outlive the action; the name is copied.
    RecordingAction(std::vector<std::string>& log, const char* name) : m_log(log), m_name(name) {}
    bool Run() override
    {
        m_log.push_back(m_name + ".Run");
        // True tells a recorded run from a plain command, whose Run answers false.
        return true;
    }
    bool RunWithSource(void* source) override
    {
        m_log.push_back(m_name + ".Source");
        lastSource = source;
        return true;
    }
    void* lastSource = nullptr;

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

// A button not given is up, so a test names only the one it moves.
inline MouseState MouseAt(int32_t x, int32_t y, int32_t left = MouseUp, int32_t right = MouseUp)
{
    MouseState mouse;
    mouse.x = x;
    mouse.y = y;
    mouse.left = left;
    mouse.right = right;
    return mouse;
}
