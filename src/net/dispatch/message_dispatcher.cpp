// YorvuSocket::DispatchMessage: the one entry of every server message that the
// router neither handles itself nor drops. The row of the id (dispatch_table)
// says whether a case exists, how many bytes it reads and whether the engine
// lock is held around it; the host runs the case.
#include "net/socket.h"

#include "core/byte_reader.h"
#include "core/client_state.h"
#include "core/error_reporter.h"
#include "net/dispatch/dispatch_table.h"
#include "net/message_header.h"

namespace {

constexpr uint16_t PingId = 1;

void ReportDropped(uint16_t id, uint32_t size)
{
    YTextLong text("Message dropped: id ");
    text.AppendInt(id);
    text.Append(" has a length of ");
    text.AppendInt(static_cast<int32_t>(size));
    text.Append(" bytes that does not fit its fields");
    ReportWarning(text);
}

}  // namespace

bool YorvuSocket::DispatchMessage(const uint8_t* message, uint32_t size)
{
    ByteReader reader(message, size);
    const uint16_t id = reader.U16();
    if (m_host.ClientState().reloading.load() && id != PingId) {
        return false;
    }
    const YDispatchRow& row = DispatchRowOf(id);
    if (!reader.Ok() || !row.handled) {
        return true;
    }
    if (!DispatchLengthOk(message, size)) {
        ReportDropped(id, size);
        return true;
    }
    if (row.lock == YRouteLock::Engine) {
        YScopedLock hold(m_host.EngineLock());
        m_host.HandleDispatched(message, size);
    } else {
        m_host.HandleDispatched(message, size);
    }
    return true;
}
