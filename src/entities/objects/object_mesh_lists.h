// The world's mesh-set lists: one copy of each mesh set and mesh serves
// every object that uses it. Lists only grow; a freed set or mesh leaves an
// empty slot (null) that is never reused, so an index an object holds stays
// valid. Under the engine lock (the object handlers hold it).
#pragma once

#include "render/meshes/mesh_set.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class DXMesh;

struct YObjectMeshLists {
    YObjectMeshLists() = default;
    // Every set and mesh destroyed.
    ~YObjectMeshLists();
    YObjectMeshLists(const YObjectMeshLists&) = delete;
    YObjectMeshLists& operator=(const YObjectMeshLists&) = delete;

    // Destroys every set and mesh and empties the lists and the answers.
    void Clear();

    // The meshes of the four set lists below (reference counted).
    std::vector<DXMesh*> meshes;
    std::vector<MeshSet*> objectSets; // ".mesh": LOD sets of world and sector objects
    std::vector<MeshSet*> helperSets; // ".ymesh": ColName, PlaceName, MatchName, SupportName, TrussName
    std::vector<MeshSet*> volSets;    // ".vmesh": VolName
    std::vector<MeshSet*> rooSets;    // ".vmesh": RooName
    // Carried objects' sets, found by name and CRC-32, and their meshes.
    std::vector<MeshSet*> namedSets;
    std::vector<DXMesh*> namedMeshes;

    // The graphics object as the loads need it; no device: every load -1.
    MeshLoadDevice device;
    // Settings: single detail (LOD 1 to 3 neither loaded nor counted),
    // texture quality 0 to 2 (divisor 4, 2, 1) and the texture flag.
    bool singleDetail = false;
    int32_t textureQuality = 2;
    int32_t textureFlag = 0;

    // Whether each seasonal file asked about exists in the "Meshes" pack:
    // the packs do not change while the client runs, so each name is asked
    // once.
    std::unordered_map<std::string, bool> seasonalFiles;
    // Named sets that failed to load, by exact name: not tried again.
    std::vector<std::string> failedNamedSets;
    // Mesh files the pack does not hold (with extension): a missing level of
    // detail is not looked for again for every object of its class.
    std::unordered_map<std::string, bool> missingFiles;
    // Packs opened to answer seasonal files (the benchmark reads it).
    uint32_t seasonalPackOpens = 0;
};
