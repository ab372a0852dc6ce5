// Sending the recent crash logs when a login reaches the character screen.
#include "core/crash/crash_log_folder.h"
#include "core/engine.h"
#include "net/socket.h"

bool YorvuEngine::UploadCrashLogs()
{
    // Without a socket the logs are still read, and nothing is sent.
    CrashMessageSink send;
    if (YorvuSocket* connection = socket)
        send = [connection](const void* message) { connection->Send(message); };
    SendRecentCrashLogs(CrashLogFolder, CurrentFileTime(), send);
    return true;
}
