// Closes modal message boxes that a test expects, so an automated run never
// blocks on one. Windows only.
#pragma once

#include <atomic>
#include <string>
#include <thread>

class MessageBoxDismisser {
public:
    // The boxes of this process only, or of a client program the test
    // started too (test programs running at the same time share the
    // desktop).
    enum class Owner { ThisProcess, AnyProcess };
    // Watches for message boxes with this caption and presses OK on each.
    explicit MessageBoxDismisser(std::string caption, Owner owner = Owner::ThisProcess);
    ~MessageBoxDismisser();
    MessageBoxDismisser(const MessageBoxDismisser&) = delete;
    MessageBoxDismisser& operator=(const MessageBoxDismisser&) = delete;

    // Boxes closed so far.
    int Dismissed() const { return m_dismissed.load(); }
    // The text of the last box closed.
    std::string LastText() const;

private:
    void Watch();

    std::string m_caption;
    Owner m_owner;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_dismissed{0};
    std::string m_lastText;
    std::thread m_thread;
};
