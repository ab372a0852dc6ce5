// The object picker: the scene drawn once more into a 3 x 3 target around
// the cursor (the centre of the screen in mouse-look) with every pickable
// object and creature painted in its id (actions/picking/pick_ids.h), read
// back in the next frame into the hover record. Not in the command table.
//
// Main thread: the id pass inside the scene render, the readback in the
// frame under the engine lock; device loss and reset under the device lock.
#pragma once

#include "actions/action.h"
#include "environment/selection/selection_target_drawer.h"
#include "render/device_object.h"

#include <cstdint>

class YorvuEngine;
struct DXSavedTechniques;
struct IDirect3DSurface9;

class YorvuAction_ObjectScan : public YAction, public DXDeviceObject {
public:
    // Made as DXRegistered<YorvuAction_ObjectScan>: drawn 0, enabled 1, the
    // two surfaces made and the id target filled with 0.
    explicit YorvuAction_ObjectScan(YorvuEngine& engine);
    ~YorvuAction_ObjectScan() override;

    // The readback: the frame/input lock held throughout; false without a
    // ready world or an id target. Nothing drawn clears the hover; a value
    // names a target that, found within reach, becomes the hover.
    bool Run() override;
    // The id pass: false without a ready world. Objects and creatures are
    // drawn through the drawer the scene render hands over for the pass.
    bool RenderPickingPass() override;
    // The scene's drawing for the next id pass (null: nothing is drawn).
    SelectionTargetDrawer* drawer = nullptr;

    void OnLostDevice() override;
    void OnResetDevice() override;

    IDirect3DSurface9* idTarget = nullptr;
    IDirect3DSurface9* depthSurface = nullptr;
    uint8_t drawn = 0;
    uint8_t enabled = 1;
    uint8_t spare = 0;

private:
    void CreateSurfaces();
    void ReleaseSurfaces();

    YorvuEngine& m_engine;
    // The effects' techniques the id pass switched, kept from frame to
    // frame (no allocation per frame).
    DXSavedTechniques* m_techniques;
};
