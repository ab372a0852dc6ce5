/*
 * Starts a copy of the client as a child process and follows it through two handles: the process
 * handle, owned until destruction, and the window handle, null until WaitForWindow finds the
 * window. CloseWindow does nothing and WindowClientSize returns false before that. A run typically
 * waits for the window, asks it to close, waits for the exit code and then reads the log from the
 * run's own folder.
 */
#include "support/client/client_process.h"

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

std::string WindowsPath(const std::string& path)
{
    std::string out = path;
    // "/tmp/a" becomes "Z:\tmp\a"; a relative path gets no drive, only backslashes.
    if (!out.empty() && out[0] == '/')
        out = "Z:" + out;
    for (char& c : out)
        if (c == '/')
            c = '\\';
    return out;
}

std::string HostPath(const std::string& path)
{
    std::string text = fs::absolute(path).string();
    // "Z:\tmp\a" becomes "/tmp/a"; a path on another drive keeps its letter.
    if (text.size() >= 2 && (text[0] == 'Z' || text[0] == 'z') && text[1] == ':')
        text = text.substr(2);
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}

ClientProcess::ClientProcess(const std::string& clientExe, const std::string& folder, const std::string& arguments)
    : m_folder(folder)
{
    // ReadLog lists this folder and would throw if it did not exist, even for a client that never
    // started.
    fs::create_directories(fs::path(folder) / "Log");
    fs::create_directories(fs::path(folder) / "Save");
    fs::path exe = fs::path(folder) / "YorvuClient.exe";
    fs::copy_file(WindowsPath(clientExe), exe, fs::copy_options::overwrite_existing);

    // Quoted so that a folder name with spaces stays one argument.
    std::string command = "\"" + exe.string() + "\"";
    if (!arguments.empty())
        command += " " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    // The folder is also the client's current directory, so its relative paths resolve there. On
    // failure m_process stays null, which Started reports.
    if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       folder.c_str(), &startup, &info)) {
        CloseHandle(info.hThread);
        m_process = info.hProcess;
    }
}

ClientProcess::~ClientProcess()
{
    if (m_process != nullptr) {
        // A zero wait only polls; a client still running is ended here so that it cannot outlive
        // the test.
        if (WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT)
            TerminateProcess(m_process, 99);
        CloseHandle(m_process);
    }
}

namespace {

// The started client's visible game window: test programs running side by
// side share the desktop, and their engines' windows have the same class
// and title.
struct WindowSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK TakeWindowOfProcess(HWND window, LPARAM parameter)
{
    WindowSearch& search = *reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char name[16] = {};
    // TRUE goes on to the next window and FALSE below ends the search. A class name too long for
    // the buffer is cut to 15 characters, so it cannot match by accident.
    if (owner != search.processId || !IsWindowVisible(window) || GetClassNameA(window, name, sizeof name) == 0 ||
        std::string(name) != "Yorvu")
        return TRUE;
    search.found = window;
    return FALSE;
}

} // namespace

uint32_t ClientProcess::ProcessId() const
{
    return m_process != nullptr ? static_cast<uint32_t>(GetProcessId(m_process)) : 0u;
}

bool ClientProcess::WaitForWindow(uint32_t timeoutMs)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        WindowSearch search = {GetProcessId(m_process), nullptr};
        EnumWindows(TakeWindowOfProcess, reinterpret_cast<LPARAM>(&search));
        HWND window = search.found;
        if (window != nullptr) {
            m_window = window;
            return true;
        }
        // A client that has already exited will show no window, so the wait ends early instead of
        // using up the time-out.
        if (WaitForSingleObject(m_process, 0) == WAIT_OBJECT_0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool ClientProcess::WindowClientSize(int32_t& width, int32_t& height) const
{
    RECT client = {};
    if (m_window == nullptr || !GetClientRect(static_cast<HWND>(m_window), &client))
        return false;
    width = client.right - client.left;
    height = client.bottom - client.top;
    return true;
}

void ClientProcess::CloseWindow()
{
    // Posted, not sent, so the call returns without waiting for the client to handle it.
    if (m_window != nullptr)
        PostMessageA(static_cast<HWND>(m_window), WM_CLOSE, 0, 0);
}

int32_t ClientProcess::WaitForExit(uint32_t timeoutMs)
{
    // A client that never started also gives -1. A time-out leaves the process running, so it can
    // be waited for again.
    if (m_process == nullptr || WaitForSingleObject(m_process, timeoutMs) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(m_process, &code);
    return static_cast<int32_t>(code);
}

std::string ClientProcess::ReadLog() const
{
    for (const auto& entry : fs::directory_iterator(fs::path(m_folder) / "Log")) {
        std::string name = entry.path().filename().string();
        if (name.rfind("client_", 0) == 0 && entry.path().extension() == ".log") {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        }
    }
    return "";
}
