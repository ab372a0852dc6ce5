/*
 * Polls the desktop's top-level windows from a background thread that runs from construction to
 * destruction, answering one matching box per round. The stop flag, the count and the second
 * process id are atomics because the test's thread uses them while Watch runs.
 */
#include "support/client/message_box_dismisser.h"

#include <windows.h>

#include <chrono>
#include <string>

// m_thread is declared last, so the members Watch uses are initialised before the thread starts.
MessageBoxDismisser::MessageBoxDismisser(std::string caption)
    : m_caption(std::move(caption)), m_thread([this] { Watch(); })
{
}

MessageBoxDismisser::~MessageBoxDismisser()
{
    // Set before the join, which would otherwise wait forever on Watch's loop.
    m_stop = true;
    m_thread.join();
}

std::string MessageBoxDismisser::LastText() const { return m_lastText; }

namespace {

struct BoxSearch {
    const std::string* caption;
    DWORD otherProcess;
    HWND found;
};

// A message box with the caption, of this process or the other one.
BOOL CALLBACK FindOwnBox(HWND window, LPARAM parameter)
{
    BoxSearch& search = *reinterpret_cast<BoxSearch*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // An otherProcess of 0 means none was named, so only this process's boxes pass.
    if (process != GetCurrentProcessId() && (search.otherProcess == 0 || process != search.otherProcess))
        return TRUE;
    char name[16] = {};
    char caption[256] = {};
    GetClassNameA(window, name, sizeof name);
    GetWindowTextA(window, caption, sizeof caption);
    // "#32770" is the window class of Windows dialogs, message boxes included.
    if (std::string(name) != "#32770" || *search.caption != caption)
        return TRUE;
    search.found = window;
    return FALSE;
}

}  // namespace

void MessageBoxDismisser::Watch()
{
    while (!m_stop) {
        BoxSearch search{&m_caption, static_cast<DWORD>(m_otherProcess.load()), nullptr};
        EnumWindows(FindOwnBox, reinterpret_cast<LPARAM>(&search));
        HWND box = search.found;
        if (box != nullptr) {
            // The box's text is its static control 0xFFFF.
            char text[1024] = {};
            GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
            m_lastText = text;
            // Counted before the box can close, so the reporting thread sees it.
            ++m_dismissed;
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            // Waits until the box is gone, or the next round would find and count it again.
            while (IsWindow(box) && !m_stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
