// A plain top-level window for the device tests (Direct3D, DirectSound).
#pragma once

#include <windows.h>

// Shows an overlapped window whose client area has the requested size and owns it until the
// destructor destroys it. Messages are dispatched only while PumpMessages runs; the constructor
// and destructor call it, and in between the owner must. Handle returns null if creation failed.
class TestWindow {
public:
    TestWindow(int clientWidth, int clientHeight)
    {
        static const char kClassName[] = "YorvuPlatformTestWindow";
        HINSTANCE instance = GetModuleHandleA(nullptr);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = instance;
        wc.lpszClassName = kClassName;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        // A second registration fails with "already exists", which is fine.
        RegisterClassA(&wc);

        // CreateWindowA takes the outer size, so the client size is first grown by the frame and
        // caption. The adjusted left and top go negative, which is why the width and height are
        // taken as differences.
        RECT rect = {0, 0, clientWidth, clientHeight};
        AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
        window_ = CreateWindowA(kClassName, "platform test", WS_OVERLAPPEDWINDOW, 0, 0,
                                rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                                instance, nullptr);
        if (window_) {
            ShowWindow(window_, SW_SHOWNORMAL);
            UpdateWindow(window_);
            PumpMessages();
        }
    }
    ~TestWindow()
    {
        if (window_) {
            DestroyWindow(window_);
            PumpMessages();
        }
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND Handle() const { return window_; }

    static void PumpMessages()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

private:
    HWND window_ = nullptr;
};
