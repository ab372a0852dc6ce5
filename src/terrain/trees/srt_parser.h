// The reader of tree files (".srt", "SRT 05.0.1"): eleven sections walked
// in order, nothing giving a section's size. It fills a model's extents,
// level-of-detail range, collision objects, wind parameters and materials,
// and assembles the geometry record, whose arrays point into the model's
// copy of the file: the reader swaps their byte order and converts their
// coordinate system in place.
//
// Every count the file gives is checked against what remains and what the
// records hold before use; a file that does not hold together fails the
// load as a section that does not fit does, without a text of its own. The
// runtime's error queue gets only the argument errors, the header mismatch
// and the coordinate-system warnings. One reader serves one load.
#pragma once

#include "terrain/trees/tree_core.h"

#include <cstddef>
#include <cstdint>

namespace Arbor {

class CCoordSysBase;

// The reader's upside-down texture-coordinate setting (false at start; the
// Direct3D model sets it before every load). Process-wide.
void SetUpsideDownTextureCoordinates(bool upsideDown);
bool UpsideDownTextureCoordinates();

class CParser {
public:
    // Levels per kind and index groups per level a file may have.
    static constexpr int32_t MaxLevels = 20;
    static constexpr int32_t MaxGroups = 20;
    // Material records staged without an allocation.
    static constexpr int32_t StagedMaterials = 8;

    CParser() = default;

    // block is the model's writable copy of the file, with ParserBlockSlack
    // writable bytes past size, and must outlive the geometry.
    bool Parse(uint8_t* block, size_t size, CCore* core, TreeGeometry* geometry);

private:
    struct ScratchLevel {
        int32_t vertexCount = 0;
        int32_t groupCount = 0;
        bool detail = false;
        float windScale = 1.0f;
    };
    struct ScratchTable {
        int32_t levelCount = 0;
        ScratchLevel levels[MaxLevels];
    };
    // One of the data block's arrays, read front to back.
    struct DataArray {
        uint8_t* start = nullptr;
        int64_t count = 0;
        int64_t position = 0;
        size_t elementSize = 1;
        // The next n elements (null for none); false when n is negative or
        // more than remain.
        bool Take(int64_t n, uint8_t*& out);
    };

    bool ParseHeader();
    bool ParseSettings();
    bool ParseExtents(CCore& core);
    bool ParseLodRange(CCore& core);
    bool ParseCollisionObjects(CCore& core);
    bool ParseWind(CCore& core);
    bool ParseMaterials();
    bool ParseLevelTables();
    bool ParseMeshLevelTable(ScratchTable& table);
    bool ParseLeafCardTable(ScratchTable& table);
    bool ParseBillboard();
    bool ParseDataBlock();
    bool AssembleGeometry();
    bool AssembleMeshLevel(TreeGeometryKind kind, const ScratchLevel& entry, TreeMeshLevel& level);
    bool AssembleLeafCardLevel(const ScratchLevel& entry, TreeLeafCardLevel& level);

    bool Fits(size_t n) const { return m_size - m_cursor >= n; }
    int32_t ReadInt();
    float ReadFloat();
    uint32_t ReadRaw32();
    // False when fieldLength bytes do not remain; the text stops at its zero
    // byte or the field's end.
    bool ReadFixedString(size_t fieldLength, char* out, size_t capacity);

    void ConvertPoint(float* xyz) const;
    void ConvertPackedVectors(uint8_t* bytes, int64_t count, int32_t extraStride) const;
    bool Flipped() const;

    uint8_t* m_block = nullptr;
    size_t m_size = 0;
    size_t m_cursor = 0;
    TreeGeometry* m_geometry = nullptr;
    DataArray m_arrays[5]; // A floats, B int32, C bytes, D uint16, E uint32
    const CCoordSysBase* m_conversion = nullptr;
    bool m_bigEndian = false;
    bool m_textureOrientation = false;
    bool m_wind = true;
    bool m_tangentFrames = true;
    ScratchTable m_tables[4]; // branches, fronds, leaf meshes, leaf cards
};

} // namespace Arbor
