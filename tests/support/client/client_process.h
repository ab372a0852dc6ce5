// Runs the client program in a working folder of its own and watches it.
// Windows only.
#pragma once

#include <cstdint>
#include <string>

class ClientProcess {
public:
    // Copies the client into folder (created) and starts it there, with
    // the command-line arguments when given.
    ClientProcess(const std::string& clientExe, const std::string& folder, const std::string& arguments = "");
    ~ClientProcess();
    ClientProcess(const ClientProcess&) = delete;
    ClientProcess& operator=(const ClientProcess&) = delete;

    bool Started() const { return m_process != nullptr; }
    // The running client's process id; 0 when it did not start.
    uint32_t ProcessId() const;
    // Waits for the game window to appear; false on time-out.
    bool WaitForWindow(uint32_t timeoutMs);
    // Asks the game window to close.
    void CloseWindow();
    // The window found by WaitForWindow (an HWND); null before.
    void* Window() const { return m_window; }
    // The client area of the window found by WaitForWindow.
    bool WindowClientSize(int32_t& width, int32_t& height) const;
    // Waits for the process to end; its exit code, or -1 on time-out.
    int32_t WaitForExit(uint32_t timeoutMs);
    // The whole text of the client log the run wrote ("" when none).
    std::string ReadLog() const;

private:
    std::string m_folder;
    void* m_process = nullptr;
    void* m_window = nullptr;
};

// The Windows form of a path that may be a Linux one (Wine maps / to Z:).
std::string WindowsPath(const std::string& path);
// The Linux form of a path on drive Z: (made absolute first), for the host's
// programs.
std::string HostPath(const std::string& path);
