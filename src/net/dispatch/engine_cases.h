// The engine's dispatcher cases by message id, filled by one function per
// group of handlers (engine_dispatch_win32.cpp and the *_cases_win32.cpp
// files next to it).
#pragma once

#include "net/dispatch/receive_routes.h"

#include <array>
#include <cstdint>

class YorvuEngine;

using YEngineCase = void (*)(YorvuEngine& engine, const uint8_t* message, uint32_t size);
using YEngineCaseTable = std::array<YEngineCase, MaxMessageId + 1>;

// Characters and creatures of the world.
void AddCharacterCases(YEngineCaseTable& cases);
// World objects, lights and effects, inventories, containers and the local
// player's records.
void AddObjectCases(YEngineCaseTable& cases);
