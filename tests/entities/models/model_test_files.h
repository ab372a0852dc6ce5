// Helpers of the model tests: character packs with descriptions, meshes,
// a skeleton and idle animations written as loose files, and a world whose
// texture sets are plain records named as asked (no device).
#pragma once

#include "entities/animation/animation_test_files.h"

#include "entities/animation/character.h"
#include "entities/creature.h"
#include "render/skinned/skin_mesh.h"
#include "render/textures/texture_pack.h"
#include "world/world.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// A ".char" file of one triangle for the given part list.
inline FixtureBytes TriangleMesh(const std::vector<int32_t>& parts)
{
    return TriangleCharMesh(parts, {"Bip01 Spine1", "Bip01 Head"});
}

inline FixtureBytes TextBytes(const std::string& text) { return FixtureBytes(text.begin(), text.end()); }

// The world's texture sets become records named as asked, and the names
// are kept in order.
inline void RecordTextureSets(YorvuWorld& world, std::vector<std::string>& asked)
{
    world.characterAssets.textureLoader = [&asked](const char* name) {
        asked.push_back(name);
        auto set = std::make_unique<DXTexturePack>();
        set->name = name;
        return set;
    };
}

// A file in the working folder, removed at the end of the scope.
class LooseWorkingFile {
public:
    LooseWorkingFile(const std::string& name, const std::string& text) : m_name(name)
    {
        std::FILE* f = std::fopen(name.c_str(), "wb");
        if (f != nullptr) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
    }
    ~LooseWorkingFile() { std::remove(m_name.c_str()); }
    LooseWorkingFile(const LooseWorkingFile&) = delete;
    LooseWorkingFile& operator=(const LooseWorkingFile&) = delete;

private:
    std::string m_name;
};
