// Tree models for the forest tests: loaded from the fixture file (or a
// simple tree) as the manager's model of a species, without a device.
#pragma once

#include "terrain/trees/dx_arbor.h"
#include "terrain/trees/forest_manager.h"

#include "support/tree_fixture.h"

#include <string>

// A model of the manager's, read from the bytes, named and of the species;
// null when the bytes do not read.
inline DXArbor* AddTreeModel(DXArborForest& manager, const std::vector<uint8_t>& bytes, const char* name,
                             int32_t species)
{
    auto* model = new DXArbor(nullptr, &manager.textures);
    if (!model->LoadFromMemory(bytes.data(), bytes.size(), 1.0f)) {
        delete model;
        return nullptr;
    }
    model->name = name;
    model->species = species;
    manager.AddModel(model);
    return model;
}
