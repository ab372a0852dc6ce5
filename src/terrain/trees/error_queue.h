// The tree runtime's error queue: every runtime class reports its failures
// here as texts, and the Direct3D model passes the next unread one on as a
// warning when a load fails. At most 20 entries (read ones included) are
// kept; later texts are lost until a reader takes entries away.
//
// Any thread: the queue guards itself with its own lock.
#pragma once

#include <cstdint>
#include <string>

namespace Arbor {

class CErrorHandler {
public:
    static constexpr int32_t Capacity = 20;
    // Texts are cut at 255 characters.
    static constexpr int32_t TextLimit = 255;

    // printf-style.
    static void ReportError(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 1, 2)))
#endif
        ;
    // The oldest unread text, marked read (it leaves the queue at the next
    // call); false when none is left.
    static bool TakeNextError(std::string& text);
    // Whether any report was ever made in this process.
    static bool AnyReported();
    // Entries held, read ones included.
    static int32_t Count();
    // Empties the queue (tests start from a known state).
    static void Clear();
};

} // namespace Arbor
