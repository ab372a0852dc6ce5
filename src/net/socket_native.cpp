// The native build has no connections: opening fails, nothing is sent, and
// bundle parts wait until RunBundleParts is called.
#include "net/socket.h"

#include "net/session_messages.h"

int32_t YNetSocketClient::OpenConnections(const char*, int32_t, const void*) { return LoginNoConnect; }

bool YNetSocketClient::SendWire(const uint8_t*, size_t) { return false; }

void YNetSocketClient::WakeBundleThread() {}

void YNetSocketClient::ReleaseHandles() {}

void YNetSocketClient::DisconnectServer()
{
    YScopedLock hold(bundleLock);
    bundleParts.clear();
    bundleReadIndex = 0;
    connected = false;
}
