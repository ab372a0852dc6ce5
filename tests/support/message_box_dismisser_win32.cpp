#include "support/message_box_dismisser.h"

#include <windows.h>

#include <chrono>

MessageBoxDismisser::MessageBoxDismisser(std::string caption)
    : m_caption(std::move(caption)), m_thread([this] { Watch(); })
{
}

MessageBoxDismisser::~MessageBoxDismisser()
{
    m_stop = true;
    m_thread.join();
}

std::string MessageBoxDismisser::LastText() const { return m_lastText; }

void MessageBoxDismisser::Watch()
{
    while (!m_stop) {
        HWND box = FindWindowA("#32770", m_caption.c_str());
        if (box != nullptr) {
            // The box's text is its static control 0xFFFF.
            char text[1024] = {};
            GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
            m_lastText = text;
            // Counted before the box can close, so the reporting thread sees it.
            ++m_dismissed;
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            while (IsWindow(box) && !m_stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
