// The game window's class, placement and creation.
#include "render/device/dx_window.h"

#include "core/engine.h"
#include "render/device/device_rules.h"

#include <windows.h>

namespace {

// A plain function, since Windows cannot call a member function as a window procedure. Messages
// sent while CreateWindowExA is still running arrive here too, before handle is set.
LRESULT CALLBACK GameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Engine().WindowProc(window, message, wParam, lParam);
}

// Measures the monitor holding the desktop origin, which is the primary one. If the monitor query
// fails, the screen and work area fields stay zero, while the frame and caption sizes are still
// filled in.
DXScreenMetrics PrimaryScreen()
{
    DXScreenMetrics metrics = {};
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    const POINT origin = {0, 0};
    if (GetMonitorInfoA(MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), &info)) {
        metrics.screenWidth = info.rcMonitor.right - info.rcMonitor.left;
        metrics.screenHeight = info.rcMonitor.bottom - info.rcMonitor.top;
        metrics.workAreaHeight = info.rcWork.bottom - info.rcWork.top;
        metrics.workAreaBottom = info.rcWork.bottom;
    }
    metrics.fixedFrameWidth = GetSystemMetrics(SM_CXFIXEDFRAME);
    metrics.captionHeight = GetSystemMetrics(SM_CYCAPTION);
    return metrics;
}

} // namespace

void* DXWindow::Create(void* icon, const char* windowName, int32_t windowMode)
{
    // Stored first because the class registration and the window creation below both read it, and
    // the two must use the same class name.
    name = windowName;
    HINSTANCE module = static_cast<HINSTANCE>(instance);

    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = GameWindowProc;
    windowClass.hInstance = module;
    windowClass.hIcon = static_cast<HICON>(icon);
    windowClass.hIconSm = static_cast<HICON>(icon);
    windowClass.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name.c_str();
    // A second registration (a later graphics object) fails harmlessly.
    RegisterClassExA(&windowClass);

    HWND window = nullptr;
    // Full screen takes the stored size as it is, at the origin, and skips the placement rules.
    // Negative modes land here too.
    if (windowMode <= 0) {
        window = CreateWindowExA(WS_EX_TOPMOST, name.c_str(), name.c_str(), WS_POPUP, 0, 0, width,
                                 height, nullptr, nullptr, module, nullptr);
    } else {
        const DXWindowPlacement place = PlaceGameWindow(windowMode, width, height, PrimaryScreen());
        // Has to come before the outer rectangle is worked out, so that the frame is added to the
        // cut size and the halves match the real client area.
        if (place.width != width || place.height != height)
            Resize(place.width, place.height);
        const DWORD style =
            windowMode == 2 ? WS_POPUP : (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
        RECT outer = {0, 0, width, height};
        AdjustWindowRectEx(&outer, style, FALSE, WS_EX_APPWINDOW);
        // AdjustWindowRectEx moves left and top below zero, so the outer size is a difference: a
        // frame of 3 a side turns 0..800 into -3..803, which is 806. A borderless window has no
        // frame and keeps the client size.
        const int32_t outerWidth = windowMode == 1 ? outer.right - outer.left : width;
        const int32_t outerHeight = windowMode == 1 ? outer.bottom - outer.top : height;
        window = CreateWindowExA(WS_EX_APPWINDOW, name.c_str(), name.c_str(), style, place.x,
                                 place.y, outerWidth, outerHeight, GetDesktopWindow(), nullptr,
                                 module, nullptr);
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
    }
    if (window != nullptr) {
        SetFocus(window);
        ShowCursor(TRUE);
    }
    // Stored on failure as well, so a failed call leaves null here and not an earlier handle.
    handle = window;
    return window;
}
