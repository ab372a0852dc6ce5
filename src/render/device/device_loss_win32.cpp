// Device loss and reset: the frame start tests a device marked lost,
// releases every default-pool resource under the device lock and re-creates
// them once a reset succeeds.
#include "render/renderer.h"

#include "core/engine.h"
#include "core/error_reporter.h"
#include "environment/lighting/hdr.h"
#include "render/device_object.h"
#include "render/device/device_rules.h"

HRESULT DXRenderer::DeviceCooperativeLevel() { return device->TestCooperativeLevel(); }

HRESULT DXRenderer::DeviceReset() { return device->Reset(&presentParameters); }

bool DXRenderer::BeginFrame(bool clearTarget)
{
    if (device == nullptr)
        return false;
    if (deviceLost) {
        const HRESULT level = DeviceCooperativeLevel();
        if (level == D3DERR_DEVICELOST)
            return false;
        if (level == D3DERR_DEVICENOTRESET) {
            OnDeviceLost();
            if (DeviceReset() == S_OK)
                ResetDevice();
            return false;
        }
        if (level != S_OK)
            return false;
        // The device answers OK: frames go on, and the test repeats until a
        // reset clears the mark.
    }
    DWORD flags = D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
    if (clearTarget)
        flags |= D3DCLEAR_TARGET;
    device->Clear(0, nullptr, flags, 0, 1.0f, 0);
    return SUCCEEDED(device->BeginScene());
}

void DXRenderer::EndFrame()
{
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->EndScene();
    if (FAILED(device->Present(nullptr, nullptr, nullptr, nullptr)))
        deviceLost = 1;
}

void DXRenderer::OnDeviceLost()
{
    deviceLost = 1;
    // One enter per loss: the lock stays held until a reset succeeds, and a
    // failed reset retried at the next frame must not enter it again.
    if (!lossLockHeld) {
        DeviceLock().Enter();
        lossLockHeld = true;
    }
    EffectsOnLostDevice();
    if (hdr != nullptr)
        hdr->OnLostDevice();
    DXDeviceObject::LoseAll();
    if (cubeTarget != nullptr)
        cubeTarget->Release();
    cubeTarget = nullptr;
}

void DXRenderer::ResetDevice()
{
    const HRESULT result = DeviceReset();
    if (result != S_OK) {
        ReportWarning(ResetFailureText(static_cast<int32_t>(result)));
        return;
    }
    EffectsOnResetDevice();
    if (hdr != nullptr)
        hdr->OnResetDevice();
    DXDeviceObject::ResetAll();
    CreateCubeTarget();
    if (lossLockHeld) {
        lossLockHeld = false;
        DeviceLock().Leave();
    }
    deviceLost = 0;
    ReportCaps();
    LoadCursor();
}
