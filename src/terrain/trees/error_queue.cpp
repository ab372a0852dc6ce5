/*
 * Keeps one process-wide list of failure texts behind a lock. A report is formatted on the
 * caller's stack before the lock is taken, then appended if there is room. Reading works in two
 * steps: the front text is copied out and marked, and the next read drops it.
 */
#include "terrain/trees/error_queue.h"

#include "core/critical_section.h"

#include <cstdarg>
#include <cstdio>
#include <deque>

namespace Arbor {

namespace {

struct ErrorEntry {
    bool read = false;
    std::string text;
};

// Made on first use and never destroyed.
struct ErrorQueue {
    YCriticalSection lock;
    std::deque<ErrorEntry> entries;
    bool anyReported = false;
};

ErrorQueue& Queue()
{
    static ErrorQueue* queue = new ErrorQueue();
    return *queue;
}

} // namespace

void CErrorHandler::ReportError(const char* format, ...)
{
    char text[TextLimit + 1];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    ErrorQueue& queue = Queue();
    YScopedLock hold(queue.lock);
    // Set before the capacity check, so a text lost to a full queue still counts as reported.
    // Clear does not reset it.
    queue.anyReported = true;
    if (static_cast<int32_t>(queue.entries.size()) >= Capacity)
        return;
    queue.entries.push_back({false, text});
}

bool CErrorHandler::TakeNextError(std::string& text)
{
    ErrorQueue& queue = Queue();
    YScopedLock hold(queue.lock);
    // Entries are marked only at the front, so the read ones are all found here and the loop stops
    // at the oldest unread text.
    while (!queue.entries.empty() && queue.entries.front().read)
        queue.entries.pop_front();
    if (queue.entries.empty())
        return false;
    queue.entries.front().read = true;
    text = queue.entries.front().text;
    return true;
}

bool CErrorHandler::AnyReported()
{
    ErrorQueue& queue = Queue();
    YScopedLock hold(queue.lock);
    return queue.anyReported;
}

int32_t CErrorHandler::Count()
{
    ErrorQueue& queue = Queue();
    YScopedLock hold(queue.lock);
    return static_cast<int32_t>(queue.entries.size());
}

void CErrorHandler::Clear()
{
    ErrorQueue& queue = Queue();
    YScopedLock hold(queue.lock);
    queue.entries.clear();
}

} // namespace Arbor
