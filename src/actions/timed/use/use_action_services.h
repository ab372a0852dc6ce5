// The engine's windows the use starters open: the engine implements each
// (use_action_services_win32.cpp); a test derives a recorder.
#pragma once

#include <cstdint>

class YUseActionServices {
public:
    virtual ~YUseActionServices() = default;
    // Use code 56: the pet feed window for the creature.
    virtual void OpenPetFeedPanel(uint32_t creatureId) = 0;
    // Use code 64: the creature rename window for the creature.
    virtual void OpenCreatureRenamePanel(uint32_t creatureId) = 0;
};

class YorvuEngine;
// The engine's implementation (use_action_services_win32.cpp).
YUseActionServices& EngineUseActionServicesOf(YorvuEngine& engine);
