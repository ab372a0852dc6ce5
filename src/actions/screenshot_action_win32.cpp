// The screenshot key: the frame saved as a PNG named after the UTC time.
#include "actions/interface_actions.h"

#include "core/alert_list.h"
#include "render/device/screenshot_name.h"
#include "render/renderer.h"

#include <windows.h>

namespace {

constexpr uint32_t ScreenshotIntervalMs = 500;
constexpr int32_t ScreenshotAlertMs = 3000;

} // namespace

bool YorvuAction_Screenshot::Run()
{
    // A key press inside the interval returns before anything is rendered or changed.
    if (!PassesFilter(Now(), ScreenshotIntervalMs))
        return false;
    SYSTEMTIME now;
    GetSystemTime(&now);
    const YTextLong name =
        ScreenshotFileName(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
    // Kept in a local so that the screenshot state is switched off below exactly when it was
    // switched on here.
    const bool hidden = m_engine.options.interfaceHidden;
    if (hidden)
        m_engine.clientState.SetScreenshot(true);
    // The frame saves itself before its present.
    bool saved = false;
    if (DXRenderer* renderer = m_engine.renderer) {
        renderer->pendingScreenshot = name;
        // Cleared before the render so that an earlier success cannot be taken for this one;
        // without a renderer the result stays a failure.
        renderer->pendingScreenshotSaved = false;
        m_engine.RenderScene();
        saved = renderer->pendingScreenshotSaved;
        renderer->pendingScreenshot = "";
    }
    // Raised after the saving render, so this alert is not in the picture; the render below runs
    // with it raised and the screenshot state reset.
    if (m_engine.alertList != nullptr)
        m_engine.alertList->ShowAlert(saved ? "Screenshot Taken" : "Screenshot Failed.", ScreenshotAlertMs, false);
    if (hidden)
        m_engine.clientState.SetScreenshot(false);
    m_engine.RenderScene();
    if (m_engine.frameTimer != nullptr)
        m_engine.frameTimer->Tick();
    return true;
}
