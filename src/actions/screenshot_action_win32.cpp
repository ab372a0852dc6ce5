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
    if (!PassesFilter(Now(), ScreenshotIntervalMs))
        return false;
    SYSTEMTIME now;
    GetSystemTime(&now);
    const YTextLong name =
        ScreenshotFileName(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
    const bool hidden = m_engine.options.interfaceHidden;
    if (hidden)
        m_engine.clientState.SetScreenshot(true);
    m_engine.RenderScene();
    const bool saved = m_engine.renderer != nullptr && m_engine.renderer->SaveScreenshot(name.c_str());
    if (m_engine.alertList != nullptr)
        m_engine.alertList->ShowAlert(saved ? "Screenshot Taken" : "Screenshot Failed.", ScreenshotAlertMs, false);
    if (hidden)
        m_engine.clientState.SetScreenshot(false);
    m_engine.RenderScene();
    if (m_engine.frameTimer != nullptr)
        m_engine.frameTimer->Tick();
    return true;
}
