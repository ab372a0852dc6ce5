// The interface draw pass: the whole interface once a frame, after the 3D
// scene. In order: the two template windows once per nearby character and
// plant, every open window back to front, the drag icon, the screen
// overlays, and the hover labels and texts of all open windows on top.
// Inside a window the pieces are drawn kind by kind.
//
// The pass runs on the main thread with the UI lock held by the caller and
// keeps no state; it draws through InterfaceDrawDevice (the renderer's in
// the game, render/interface/interface_draw_win32.cpp).
#pragma once

#include "core/math/vector3.h"

#include <cstdint>

struct IDirect3DVertexBuffer9;
class DXFont;
class DXInterface;
class DXPanel;
class TextSink;

// The device render states the pass sets (their device numbers).
enum InterfaceRenderState : uint32_t {
    UiRsAlphaTestEnable = 15,
    UiRsSrcBlend = 19,
    UiRsDestBlend = 20,
    UiRsAlphaRef = 24,
    UiRsAlphaBlendEnable = 27,
    UiRsStencilEnable = 52,
    UiRsStencilPass = 55,
    UiRsStencilFunc = 56,
    UiRsStencilRef = 57,
    UiRsColorWriteEnable = 168,
};
enum InterfaceRenderValue : uint32_t {
    UiBlendSrcAlpha = 5,
    UiBlendInvSrcAlpha = 6,
    UiStencilKeep = 1,
    UiStencilReplace = 3,
    UiCompareEqual = 3,
    UiCompareAlways = 8,
};

class InterfaceDrawDevice {
public:
    virtual ~InterfaceDrawDevice() = default;
    virtual void SetRenderState(uint32_t state, uint32_t value) = 0;
    // The quad with the current texture of the interface's texture set at
    // textureIndex, tinted (four floats, null for white); nothing without a
    // buffer or a usable texture.
    virtual void DrawQuad(IDirect3DVertexBuffer9* buffer, int32_t textureIndex, const float* tint) = 0;
    // The same turned by -rotation about offset (rotation 0: not turned).
    virtual void DrawRotatedQuad(IDirect3DVertexBuffer9* buffer, int32_t textureIndex, float rotation,
                                 const YVector3& offset, const float* tint) = 0;
    // Saves the device material and sets one whose diffuse colour is given.
    virtual void PushMaterial(const float (&diffuse)[4]) = 0;
    virtual void PopMaterial() = 0;
    // Where texts drawn with the font go.
    virtual TextSink& Texts(DXFont& font) = 0;
    // Quads and texts drawn after this land moved by (dx, dy) screen pixels
    // (0, 0: where their pieces stand): a template window is drawn at each
    // entry's place without moving its pieces and rewriting their buffers.
    virtual void SetShift(float dx, float dy) = 0;
};

// The whole pass (after the 2D set-up, UI lock held).
void DrawInterfacePass(DXInterface& ui, InterfaceDrawDevice& device, uint32_t timeMs);
// One window, open or not.
void DrawPanelPass(DXInterface& ui, DXPanel& panel, InterfaceDrawDevice& device, uint32_t timeMs);
