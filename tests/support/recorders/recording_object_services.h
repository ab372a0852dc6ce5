// A stand-in for the engine's object services: records what the world's
// object handlers ask of the engine.
#pragma once

#include "world/object_services.h"

#include <cstdint>
#include <vector>

class RecordingObjectServices final : public YObjectServices {
public:
    void ClearSelections(const YObject& object) override { selectionsCleared.push_back(&object); }
    void CloseObjectPanels(uint32_t id) override { panelsClosed.push_back(id); }
    void RefreshPetsWindow() override { ++petsRefreshes; }
    void SortSectorObjectLists() override { ++sorts; }

    std::vector<const YObject*> selectionsCleared;
    std::vector<uint32_t> panelsClosed;
    int32_t petsRefreshes = 0;
    int32_t sorts = 0;
};
