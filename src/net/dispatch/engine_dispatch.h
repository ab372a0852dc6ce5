// The engine's cases of the dispatcher: the handlers that the dispatch table
// (dispatch_table.h) names, reached by message id.
#pragma once

#include <cstdint>

class YorvuEngine;

// Runs the case of the message's id. The caller (YorvuSocket::DispatchMessage)
// has checked the length and holds the lock the id's row names.
void DispatchToEngine(YorvuEngine& engine, const uint8_t* message, uint32_t size);
