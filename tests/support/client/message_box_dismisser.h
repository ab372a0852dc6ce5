// Closes modal message boxes that a test expects, so an automated run never
// blocks on one. Windows only.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

class MessageBoxDismisser {
public:
    // Watches for message boxes with this caption of this process and
    // presses OK on each; test programs running at the same time share the
    // desktop, and their boxes are theirs.
    explicit MessageBoxDismisser(std::string caption);
    ~MessageBoxDismisser();
    MessageBoxDismisser(const MessageBoxDismisser&) = delete;
    MessageBoxDismisser& operator=(const MessageBoxDismisser&) = delete;

    // Boxes closed so far.
    int Dismissed() const { return m_dismissed.load(); }
    // The text of the last box closed.
    std::string LastText() const;
    // The boxes of the client program the test started (its process id)
    // are answered as well; a box it shows before this waits for it.
    void AlsoAnswer(uint32_t processId) { m_otherProcess = processId; }

private:
    void Watch();

    std::string m_caption;
    std::atomic<uint32_t> m_otherProcess{0};
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_dismissed{0};
    std::string m_lastText;
    std::thread m_thread;
};
