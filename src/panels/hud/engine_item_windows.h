// The engine's side of the item windows: the operations the inventory and
// container messages call reach the engine's window methods.
#pragma once

class YItemWindows;
class YNetSocket;
class YorvuEngine;

// The engine's item windows (one for the process).
YItemWindows& EngineItemWindows(YorvuEngine& engine);
// A socket that sends on the engine's current connection, nothing without
// one (one for the process): the world keeps it across logins.
YNetSocket& EngineRequestSocket(YorvuEngine& engine);
