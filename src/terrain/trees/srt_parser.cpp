/*
 * Turns a tree file held in memory into a model's fields and a geometry record. Parse runs the
 * section readers in file order, all moving one shared cursor, and keeps the level tables aside as
 * scratch because the arrays they describe come later. ParseDataBlock then aligns and byte-swaps
 * five typed arrays, and the Assemble methods cut them into per-level pointers by taking the next
 * elements from each. Those takes must follow the file's order, since a position is known only
 * from what was taken before.
 */
#include "terrain/trees/srt_parser.h"

#include "terrain/trees/coordinate_system.h"
#include "terrain/trees/error_queue.h"

#include <cstdio>
#include <cstring>
#include <limits>

namespace Arbor {

namespace {

constexpr const char* kHeader = "SRT 05.0.1";
// Sizes in bytes as stored in the file. A section is checked against its size before its values
// are read, because the value readers do no check themselves.
constexpr size_t kHeaderSize = 16;
constexpr size_t kSettingsSize = 20;
// Two points of three floats (24), a radius (4) and a 256-byte name.
constexpr size_t kCollisionRecordSize = 284;
constexpr size_t kWindSize = 152;
// Six 256-byte names make 1536 bytes; the other 104 hold the numeric values between the fifth and
// sixth name.
constexpr size_t kMaterialSize = 1640;
// 27 four-byte values: 7 single ones, 8 texture coordinates and 12 corner floats.
constexpr size_t kBillboardSize = 108;

// Read through Flipped at several points of a load, so it has to stay the same from the start of
// Parse to its end.
bool g_upsideDown = false;

uint32_t Swap32(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
}

// Builds the value byte by byte, so neither the alignment of p nor the machine's own byte order
// matters.
uint32_t LoadLittle32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

float BitsToFloat(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

void SwapInPlace32(uint8_t* p, int64_t count)
{
    for (int64_t i = 0; i < count; ++i, p += 4) {
        const uint8_t a = p[0], b = p[1];
        p[0] = p[3];
        p[1] = p[2];
        p[2] = b;
        p[3] = a;
    }
}

void SwapInPlace16(uint8_t* p, int64_t count)
{
    for (int64_t i = 0; i < count; ++i, p += 2) {
        const uint8_t a = p[0];
        p[0] = p[1];
        p[1] = a;
    }
}

void FlipV(float* pairs, int64_t count)
{
    if (pairs == nullptr)
        return;
    for (int64_t i = 0; i < count; ++i)
        pairs[2 * i + 1] = 1.0f - pairs[2 * i + 1];
}

} // namespace

void SetUpsideDownTextureCoordinates(bool upsideDown) { g_upsideDown = upsideDown; }

bool UpsideDownTextureCoordinates() { return g_upsideDown; }

// Comparing n with what remains, rather than adding it to position, keeps a huge n from
// overflowing. Taking zero elements succeeds with a null pointer, so callers must accept null for
// an empty array.
bool CParser::DataArray::Take(int64_t n, uint8_t*& out)
{
    if (n < 0 || n > count - position)
        return false;
    out = n > 0 ? start + position * static_cast<int64_t>(elementSize) : nullptr;
    position += n;
    return true;
}

int32_t CParser::ReadInt() { return static_cast<int32_t>(ReadRaw32()); }

float CParser::ReadFloat() { return BitsToFloat(ReadRaw32()); }

// Moves the cursor by four with no bounds check; the caller must have made sure with Fits that the
// bytes are there.
uint32_t CParser::ReadRaw32()
{
    const uint32_t v = LoadLittle32(m_block + m_cursor);
    m_cursor += 4;
    return m_bigEndian ? Swap32(v) : v;
}

// The cursor moves by the whole field however short the text is, so the next field is found even
// after an early zero byte. The loop keeps one byte of out free for the terminator, so capacity
// must be at least 1; longer text is cut.
bool CParser::ReadFixedString(size_t fieldLength, char* out, size_t capacity)
{
    if (!Fits(fieldLength))
        return false;
    const char* field = reinterpret_cast<const char*>(m_block + m_cursor);
    size_t n = 0;
    while (n < fieldLength && n + 1 < capacity && field[n] != '\0') {
        out[n] = field[n];
        ++n;
    }
    out[n] = '\0';
    m_cursor += fieldLength;
    return true;
}

// True when the file's orientation and the process-wide setting differ; when both are set or both
// are clear the coordinates already agree.
bool CParser::Flipped() const { return m_textureOrientation != g_upsideDown; }

// Goes through the standard system as a middle step: the file's system converts to it, the
// run-time system from it. Without a conversion the point stays as it is.
void CParser::ConvertPoint(float* p) const
{
    if (m_conversion == nullptr)
        return;
    const YVector3 standard = m_conversion->ConvertToStandard(p[0], p[1], p[2]);
    const YVector3 converted = CoordSys().ConvertFromStandard(standard);
    p[0] = converted.x;
    p[1] = converted.y;
    p[2] = converted.z;
}

// Each vector is three bytes mapping 0..255 to -1..1, converted like a point and packed again. An
// axis that the conversion negates turns 255 (1.0) into 0 (-1.0). extraStride is the number of
// bytes after each vector that are stepped over unchanged.
void CParser::ConvertPackedVectors(uint8_t* bytes, int64_t count, int32_t extraStride) const
{
    if (m_conversion == nullptr || bytes == nullptr)
        return;
    for (int64_t i = 0; i < count; ++i, bytes += 3 + extraStride) {
        float v[3];
        for (int32_t k = 0; k < 3; ++k)
            v[k] = static_cast<float>(bytes[k]) / 255.0f * 2.0f - 1.0f;
        ConvertPoint(v);
        for (int32_t k = 0; k < 3; ++k)
            bytes[k] = static_cast<uint8_t>(static_cast<int32_t>((v[k] * 0.5f + 0.5f) * 255.0f) & 0xff);
    }
}

// The && chain stops at the first section that fails, and its order is the file's order: a reader
// moved or left out would make the later ones start at the wrong byte. After a failure core and
// geometry may be partly filled. The block is edited in place, so one that has been parsed must
// not be parsed again.
bool CParser::Parse(uint8_t* block, size_t size, CCore* core, TreeGeometry* geometry)
{
    if (block == nullptr) {
        CErrorHandler::ReportError("CParser::Parse, pMemBlock parameter was NULL");
        return false;
    }
    if (size == 0) {
        CErrorHandler::ReportError("CParser::Parse, buffer passed in is too short (%d bytes)", 0);
        return false;
    }
    if (geometry == nullptr || core == nullptr) {
        CErrorHandler::ReportError("CParser::Parse, pGeometry pointer was NULL");
        return false;
    }
    m_geometry = geometry;
    m_block = block;
    m_size = size;
    m_cursor = 0;
    for (ScratchTable& table : m_tables)
        table = ScratchTable();
    return ParseHeader() && ParseSettings() && ParseExtents(*core) && ParseLodRange(*core) &&
           ParseCollisionObjects(*core) && ParseWind(*core) && ParseMaterials() && ParseLevelTables() &&
           ParseBillboard() && ParseDataBlock() && AssembleGeometry();
}

bool CParser::ParseHeader()
{
    // One byte more than the field, so a header without a zero byte is still compared at its full
    // 16 characters.
    char text[kHeaderSize + 1];
    if (!ReadFixedString(kHeaderSize, text, sizeof(text)))
        return false;
    if (std::strcmp(text, kHeader) != 0) {
        CErrorHandler::ReportError("CParser::ParseHeader, expected header [%s] but got [%s]\n", kHeader, text);
        return false;
    }
    return true;
}

bool CParser::ParseSettings()
{
    if (!Fits(kSettingsSize))
        return false;
    // The byte order is not known yet, so this word is only tested against zero, which gives the
    // same answer in either order: a 1 stored big-endian loads as 0x01000000. It must be set
    // before the first ReadInt.
    m_bigEndian = LoadLittle32(m_block + m_cursor) != 0;
    m_cursor += 4;
    const int32_t system = ReadInt();
    m_conversion = nullptr;
    if (system != RuntimeCoordinateSystemId()) {
        CErrorHandler::ReportError("Warning: SRT & run-time coordinate systems do not match, will suffer an "
                                   "at-load conversion penalty");
        // System 4 leaves m_conversion null, so the coordinates of such a file are used as stored.
        if (system == 4)
            CErrorHandler::ReportError("Warning: SRT file uses a custom coordinate system, can't guarantee "
                                       "match to run-time");
        else
            m_conversion = GetCoordinateSystem(system);
    }
    m_textureOrientation = ReadInt() != 0;
    m_wind = ReadInt() != 0;
    m_tangentFrames = ReadInt() != 0;
    return true;
}

bool CParser::ParseExtents(CCore& core)
{
    if (!Fits(24))
        return false;
    float e[6];
    for (float& v : e)
        v = ReadFloat();
    ConvertPoint(e);
    ConvertPoint(e + 3);
    // Conversion can negate an axis and so swap its ends: -1 and 5 become 1 and -5. Reordering
    // each axis keeps the smaller value in the first three floats and the larger in the last
    // three.
    for (int32_t axis = 0; axis < 3; ++axis) {
        if (e[axis] > e[axis + 3]) {
            const float t = e[axis];
            e[axis] = e[axis + 3];
            e[axis + 3] = t;
        }
    }
    std::memcpy(core.extents, e, sizeof(e));
    return true;
}

bool CParser::ParseLodRange(CCore& core)
{
    if (!Fits(16))
        return false;
    TreeLodRange range;
    range.nearDistance = ReadFloat();
    range.farDistance = ReadFloat();
    range.billboardStart = ReadFloat();
    range.billboardEnd = ReadFloat();
    // These two are fixed here; the section's 16 bytes hold only the four distances above.
    range.extra1 = 900.0f;
    range.extra2 = 200.0f;
    core.SetLodRange(range);
    return true;
}

bool CParser::ParseCollisionObjects(CCore& core)
{
    if (!Fits(4))
        return false;
    const int32_t count = ReadInt();
    if (count == 0)
        return true;
    if (count < 0)
        return false;
    // Checked before allocating, so a wrong count cannot ask for more objects than the file has
    // bytes for. The 64-bit product cannot overflow for a 32-bit count.
    if (static_cast<uint64_t>(count) * kCollisionRecordSize > m_size - m_cursor)
        return false;
    TreeCollisionObject* objects = core.AllocateCollisionObjects(count);
    for (int32_t i = 0; i < count; ++i) {
        TreeCollisionObject& object = objects[i];
        for (float& v : object.first)
            v = ReadFloat();
        for (float& v : object.second)
            v = ReadFloat();
        object.radius = ReadFloat();
        ReadFixedString(256, object.name, sizeof(object.name));
        ConvertPoint(object.first);
        ConvertPoint(object.second);
    }
    return true;
}

bool CParser::ParseWind(CCore& core)
{
    // A file without wind has no bytes for this section, so the cursor must stay where it is.
    if (!m_wind)
        return true;
    if (!Fits(kWindSize))
        return false;
    float values[kWindSize / 4];
    for (float& v : values)
        v = ReadFloat();
    std::memcpy(&core.wind.parameters, values, sizeof(values));
    return true;
}

bool CParser::ParseMaterials()
{
    if (!Fits(4))
        return false;
    const int32_t count = ReadInt();
    if (count < 0)
        return false;
    if (static_cast<uint64_t>(count) * kMaterialSize > m_size - m_cursor)
        return false;
    if (count > StagedMaterials)
        std::fputs("warning, avoidable heap allocation in CParser::ParseMaterials\n", stdout);
    if (count == 0)
        return true;
    std::vector<TreeMaterial>& materials = m_geometry->materials;
    materials.assign(static_cast<size_t>(count), TreeMaterial());
    char name[257];
    for (TreeMaterial& material : materials) {
        const size_t record = m_cursor;
        for (int32_t k = 0; k < 5; ++k) {
            ReadFixedString(256, name, sizeof(name));
            material.textureNames[k].Assign(name);
        }
        for (uint32_t& v : material.storedValues) {
            // Loaded without the byte swap that ReadRaw32 makes, so these words keep their
            // little-endian reading in a big-endian file too.
            v = LoadLittle32(m_block + m_cursor);
            m_cursor += 4;
        }
        for (auto& colour : material.colours) {
            for (float& v : colour)
                v = ReadFloat();
        }
        for (float& v : material.values)
            v = ReadFloat();
        ReadFixedString(256, name, sizeof(name));
        material.textureName6.Assign(name);
        // Sets the cursor from the record's start, so the next record begins at its fixed size
        // whatever the fields above consumed.
        m_cursor = record + kMaterialSize;
    }
    return true;
}

bool CParser::ParseLevelTables()
{
    return ParseMeshLevelTable(m_tables[0]) && ParseMeshLevelTable(m_tables[1]) &&
           ParseMeshLevelTable(m_tables[2]) && ParseLeafCardTable(m_tables[3]);
}

// Reads only the sizes of each level; the vertices come later from the data block. A level with no
// vertices stores nothing after its vertex count and keeps the scratch defaults.
bool CParser::ParseMeshLevelTable(ScratchTable& table)
{
    if (!Fits(4))
        return false;
    const int32_t levels = ReadInt();
    if (levels < 0 || levels > MaxLevels)
        return false;
    table.levelCount = levels;
    bool pairRead = false;
    for (int32_t i = 0; i < levels; ++i) {
        ScratchLevel& entry = table.levels[i];
        if (!Fits(8))
            continue;
        entry.vertexCount = ReadInt();
        if (entry.vertexCount < 0)
            return false;
        if (entry.vertexCount == 0 || !Fits(12))
            continue;
        entry.detail = ReadInt() != 0;
        entry.windScale = ReadFloat();
        entry.groupCount = ReadInt();
        if (entry.groupCount < 0 || entry.groupCount > MaxGroups)
            return false;
        for (int32_t j = 0; j < entry.groupCount; ++j) {
            if (!Fits(8))
                continue;
            // The pair is read only to move the cursor past it; the groups used for drawing come
            // from the data block's int32 array.
            ReadInt();
            ReadInt();
            pairRead = true;
        }
    }
    // A table that announces levels but yields no group pair at all fails the load; one with no
    // levels is fine.
    return levels == 0 || pairRead;
}

// Unlike the mesh tables, an entry here has no vertex count: it is a group count and a wind scale,
// and the number of cards is added up later from the groups. A level with no groups is accepted
// and keeps a group count of 0.
bool CParser::ParseLeafCardTable(ScratchTable& table)
{
    if (!Fits(4))
        return false;
    const int32_t levels = ReadInt();
    if (levels < 0 || levels > MaxLevels)
        return false;
    table.levelCount = levels;
    bool ok = levels == 0;
    for (int32_t i = 0; i < levels; ++i) {
        ScratchLevel& entry = table.levels[i];
        if (!Fits(8))
            continue;
        const int32_t groups = ReadInt();
        entry.windScale = ReadFloat();
        if (groups > MaxGroups)
            return false;
        if (groups <= 0) {
            ok = true;
            continue;
        }
        entry.groupCount = groups;
        for (int32_t j = 0; j < groups; ++j) {
            if (!Fits(8))
                continue;
            ReadRaw32();
            ReadRaw32();
            ok = true;
        }
    }
    return ok;
}

bool CParser::ParseBillboard()
{
    if (!Fits(kBillboardSize))
        return false;
    TreeGeometry& g = *m_geometry;
    g.billboardMaterial = ReadInt();
    g.billboardWidth = ReadFloat();
    g.billboardBottom = ReadFloat();
    g.billboardTop = ReadFloat();
    g.billboardImageCount = ReadInt();
    g.horizontalBillboard = ReadInt() != 0;
    g.billboardUnused = ReadInt();
    // AssembleGeometry relies on this count not being negative when it takes four floats per image
    // and loops over them.
    if (g.billboardImageCount < 0)
        return false;
    for (float& v : g.horizontalCoords)
        v = ReadFloat();
    // The flip has to come before the derived values, which are computed from these coordinates.
    // Corners (0,0), (1,0), (1,1), (0,1) give 1, 1, 1, 1 unflipped, but 1, 0, 1, -1 once flipped.
    if (Flipped()) {
        for (int32_t corner = 0; corner < 4; ++corner)
            g.horizontalCoords[2 * corner + 1] = 1.0f - g.horizontalCoords[2 * corner + 1];
    }
    const float* c = g.horizontalCoords;
    g.horizontalDerived[0] = c[2];
    g.horizontalDerived[1] = c[5];
    g.horizontalDerived[2] = c[2] - c[0];
    g.horizontalDerived[3] = c[5] - c[3];
    for (float& v : g.horizontalCorners)
        v = ReadFloat();
    return true;
}

// Works out where the five arrays lie, moves the last two onto their alignment, then swaps bytes
// where needed. The swap comes last, so it runs on the final positions; the byte array needs none.
bool CParser::ParseDataBlock()
{
    if (!Fits(20))
        return false;
    int32_t counts[5];
    for (int32_t& count : counts)
        count = ReadInt();
    for (int32_t count : counts) {
        if (count < 0)
            return false;
    }
    static const size_t kElementSizes[5] = {4, 4, 1, 2, 4};
    // Summed in 64 bits: five non-negative 32-bit counts times at most 4 cannot overflow, so the
    // comparison with the remaining bytes holds for any counts.
    uint64_t total = 0;
    for (int32_t k = 0; k < 5; ++k)
        total += static_cast<uint64_t>(counts[k]) * kElementSizes[k];
    if (total > m_size - m_cursor)
        return false;

    size_t offsets[5];
    size_t at = m_cursor;
    for (int32_t k = 0; k < 5; ++k) {
        offsets[k] = at;
        at += static_cast<size_t>(counts[k]) * kElementSizes[k];
    }
    const size_t end = at;
    // The 16- and 32-bit index arrays onto their alignment: moved forward by
    // at most three bytes into what follows the section (ignored bytes, or
    // the block's slack). The section starts 4-aligned, so A and B are.
    const size_t alignedD = (offsets[3] + 1) & ~static_cast<size_t>(1);
    // With offsets counted from a 4-aligned start, 5 bytes in C and 3 elements in D: D moves from
    // 5 to 6 and E from 11 to 12.
    const size_t alignedE = (alignedD + 2 * static_cast<size_t>(counts[3]) + 3) & ~static_cast<size_t>(3);
    // The last array moves first. In the example above D's new range ends at 12 and would
    // overwrite E's first byte at 11 if E were still there.
    if (alignedE != offsets[4])
        std::memmove(m_block + alignedE, m_block + offsets[4], 4 * static_cast<size_t>(counts[4]));
    if (alignedD != offsets[3])
        std::memmove(m_block + alignedD, m_block + offsets[3], 2 * static_cast<size_t>(counts[3]));
    offsets[3] = alignedD;
    offsets[4] = alignedE;

    for (int32_t k = 0; k < 5; ++k) {
        m_arrays[k].start = m_block + offsets[k];
        m_arrays[k].count = counts[k];
        m_arrays[k].position = 0;
        m_arrays[k].elementSize = kElementSizes[k];
    }
    m_cursor = end;
    if (m_bigEndian) {
        SwapInPlace32(m_arrays[0].start, counts[0]);
        SwapInPlace32(m_arrays[1].start, counts[1]);
        SwapInPlace16(m_arrays[3].start, counts[3]);
        SwapInPlace32(m_arrays[4].start, counts[4]);
    }
    return true;
}

namespace {

// The groups' counts added up, each group's range inside them and its
// material among the materials; false for a group that breaks any of this.
bool CheckGroups(const TreeIndexGroup* groups, int32_t groupCount, int32_t materialCount, int64_t& total)
{
    // Two passes, because a range can be checked only against the finished total. With counts 6
    // and 3 the total is 9: a group of 3 may start at 6 but not at 7. The total is also kept
    // within int32, since callers store it as one.
    total = 0;
    for (int32_t i = 0; i < groupCount; ++i) {
        const TreeIndexGroup& g = groups[i];
        if (g.count < 0 || g.first < 0 || g.material < 0 || g.material >= materialCount)
            return false;
        total += g.count;
    }
    if (total > std::numeric_limits<int32_t>::max())
        return false;
    for (int32_t i = 0; i < groupCount; ++i) {
        if (static_cast<int64_t>(groups[i].first) + groups[i].count > total)
            return false;
    }
    return true;
}

} // namespace

// Takes the level's arrays in file order from the float, int32, byte and index arrays, then checks
// the groups and indices, and converts coordinates last. Optional arrays are taken only when the
// file has them; taking one too many or too few would shift all that follows, in later levels too.
bool CParser::AssembleMeshLevel(TreeGeometryKind kind, const ScratchLevel& entry, TreeMeshLevel& level)
{
    DataArray& a = m_arrays[0];
    DataArray& b = m_arrays[1];
    DataArray& c = m_arrays[2];
    const int64_t v = entry.vertexCount;
    uint8_t* p = nullptr;
    bool ok = true;
    auto takeFloats = [&](DataArray& array, int64_t n, float*& out) {
        // Once one take fails, ok stays false: later calls take nothing and give null, so a single
        // check after the whole sequence is enough.
        ok = ok && array.Take(n, p);
        out = ok ? reinterpret_cast<float*>(p) : nullptr;
    };
    auto takeBytes = [&](int64_t n, uint8_t*& out) {
        ok = ok && c.Take(n, p);
        out = ok ? p : nullptr;
    };
    level.vertexCount = entry.vertexCount;
    takeFloats(a, 3 * v, level.positions);
    takeFloats(a, 3 * v, level.lodPositions);
    takeBytes(3 * v, level.normals);
    if (m_tangentFrames) {
        takeBytes(3 * v, level.tangents);
        takeBytes(3 * v, level.binormals);
    }
    takeFloats(a, 2 * v, level.diffuseCoords);
    if (entry.detail)
        takeFloats(a, 2 * v, level.detailCoords);
    if (ok && Flipped()) {
        FlipV(level.diffuseCoords, v);
        FlipV(level.detailCoords, v);
    }
    takeBytes(v, level.ambientOcclusion);
    if (m_wind) {
        level.windScale = entry.windScale;
        takeBytes(5 * v, level.windData);
        // Only fronds carry this extra coordinate pair, and only in files with wind.
        if (kind == TreeFronds)
            takeFloats(a, 2 * v, level.secondCoords);
    }
    if (!ok)
        return false;

    level.groupCount = entry.groupCount;
    int64_t indexCount = 0;
    if (v >= 1 && entry.groupCount > 0) {
        // A group record is three int32 values, so 4 groups take 12 elements from the int32 array.
        if (!b.Take(3 * static_cast<int64_t>(entry.groupCount), p))
            return false;
        level.groups = reinterpret_cast<TreeIndexGroup*>(p);
        if (!CheckGroups(level.groups, level.groupCount, m_geometry->MaterialCount(), indexCount))
            return false;
    }
    level.indexCount = static_cast<int32_t>(indexCount);
    // The vertex count alone decides which index array holds this level: up to 65535 vertices use
    // 16-bit indices, 65536 and more use 32-bit ones.
    if (v < 65536) {
        if (!m_arrays[3].Take(indexCount, p))
            return false;
        level.indices16 = reinterpret_cast<uint16_t*>(p);
        // Each index must name one of this level's own vertices; a single one outside fails the
        // load, so users of the level need not check again.
        for (int64_t i = 0; i < indexCount; ++i) {
            if (level.indices16[i] >= v)
                return false;
        }
    } else {
        if (!m_arrays[4].Take(indexCount, p))
            return false;
        level.indices32 = reinterpret_cast<uint32_t*>(p);
        for (int64_t i = 0; i < indexCount; ++i) {
            if (level.indices32[i] >= static_cast<uint64_t>(v))
                return false;
        }
    }

    if (m_conversion != nullptr) {
        for (int64_t i = 0; i < v; ++i) {
            ConvertPoint(level.positions + 3 * i);
            ConvertPoint(level.lodPositions + 3 * i);
        }
        ConvertPackedVectors(level.normals, v, 0);
        ConvertPackedVectors(level.tangents, v, 0);
        ConvertPackedVectors(level.binormals, v, 0);
        // Wind data is 5 bytes per vertex: a packed vector in the first three and two bytes that
        // must not be converted.
        ConvertPackedVectors(level.windData, v, 2);
    }
    return true;
}

// The groups are read first because their counts give the number of cards, which sizes each array
// after them. Groups of 10 and 5 make 15 cards: 45 position floats, 180 corner-normal bytes (4
// corners of 3) and 120 corner-coordinate floats (4 corners of 2).
bool CParser::AssembleLeafCardLevel(const ScratchLevel& entry, TreeLeafCardLevel& level)
{
    DataArray& a = m_arrays[0];
    DataArray& c = m_arrays[2];
    uint8_t* p = nullptr;
    level.groupCount = entry.groupCount;
    int64_t k = 0;
    if (entry.groupCount >= 1) {
        if (!m_arrays[1].Take(3 * static_cast<int64_t>(entry.groupCount), p))
            return false;
        level.groups = reinterpret_cast<TreeIndexGroup*>(p);
        if (!CheckGroups(level.groups, level.groupCount, m_geometry->MaterialCount(), k))
            return false;
    }
    level.cardCount = static_cast<int32_t>(k);
    bool ok = true;
    auto takeFloats = [&](int64_t n, float*& out) {
        ok = ok && a.Take(n, p);
        out = ok ? reinterpret_cast<float*>(p) : nullptr;
    };
    auto takeBytes = [&](int64_t n, uint8_t*& out) {
        ok = ok && c.Take(n, p);
        out = ok ? p : nullptr;
    };
    takeFloats(3 * k, level.positions);
    takeFloats(2 * k, level.sizes);
    takeFloats(2 * k, level.secondValues);
    takeFloats(2 * k, level.pivots);
    takeBytes(12 * k, level.cornerNormals);
    if (m_tangentFrames) {
        takeBytes(12 * k, level.cornerTangents);
        takeBytes(12 * k, level.cornerBinormals);
    }
    takeFloats(8 * k, level.cornerCoords);
    if (ok && Flipped())
        FlipV(level.cornerCoords, 4 * k);
    takeBytes(k, level.ambientOcclusion);
    if (m_wind) {
        level.windScale = entry.windScale;
        takeBytes(5 * k, level.windData);
    }
    takeFloats(4 * k, level.cornerValues);
    if (!ok)
        return false;

    // Corner vectors are converted four per card, positions and wind vectors one per card.
    if (m_conversion != nullptr) {
        for (int64_t i = 0; i < k; ++i)
            ConvertPoint(level.positions + 3 * i);
        ConvertPackedVectors(level.cornerNormals, 4 * k, 0);
        ConvertPackedVectors(level.cornerTangents, 4 * k, 0);
        ConvertPackedVectors(level.cornerBinormals, 4 * k, 0);
        ConvertPackedVectors(level.windData, k, 2);
    }
    return true;
}

bool CParser::AssembleGeometry()
{
    TreeGeometry& g = *m_geometry;
    const int32_t meshLevels = m_tables[0].levelCount + m_tables[1].levelCount + m_tables[2].levelCount;
    if (meshLevels > 0) {
        // One vector holds the levels of all three mesh kinds, and the geometry keeps pointers
        // into it, so it must not be resized afterwards. With 3 branch, 0 frond and 2 leaf-mesh
        // levels the branches start at 0, the fronds get null and the leaf meshes start at 3.
        g.meshLevels.assign(static_cast<size_t>(meshLevels), TreeMeshLevel());
        TreeMeshLevel* next = g.meshLevels.data();
        const struct {
            int32_t table;
            int32_t* count;
            TreeMeshLevel** levels;
        } kinds[3] = {{0, &g.branchLevelCount, &g.branchLevels},
                      {1, &g.frondLevelCount, &g.frondLevels},
                      {2, &g.leafMeshLevelCount, &g.leafMeshLevels}};
        for (const auto& kind : kinds) {
            *kind.count = m_tables[kind.table].levelCount;
            *kind.levels = *kind.count > 0 ? next : nullptr;
            next += *kind.count;
        }
    }
    // The kinds share the data arrays, so branches, fronds and leaf meshes must be assembled in
    // this order, before the leaf cards and the billboard rectangles.
    static const TreeGeometryKind kKinds[3] = {TreeBranches, TreeFronds, TreeLeafMeshes};
    for (int32_t t = 0; t < 3; ++t) {
        int32_t count = 0;
        TreeMeshLevel* levels = g.MeshLevels(kKinds[t], count);
        for (int32_t i = 0; i < count; ++i) {
            if (!AssembleMeshLevel(kKinds[t], m_tables[t].levels[i], levels[i]))
                return false;
        }
    }

    const ScratchTable& cards = m_tables[3];
    g.leafCardLevels.assign(static_cast<size_t>(cards.levelCount), TreeLeafCardLevel());
    for (int32_t i = 0; i < cards.levelCount; ++i) {
        if (!AssembleLeafCardLevel(cards.levels[i], g.leafCardLevels[static_cast<size_t>(i)]))
            return false;
    }

    uint8_t* p = nullptr;
    if (!m_arrays[0].Take(4 * static_cast<int64_t>(g.billboardImageCount), p))
        return false;
    g.billboardRects = reinterpret_cast<float*>(p);
    // The second value is a start and the fourth a signed extent, so one is mirrored and the other
    // negated: start 0.25 with extent 0.5 becomes 0.75 with -0.5, which ends at 0.25, the mirror
    // of the old end 0.75.
    if (g.billboardRects != nullptr && Flipped()) {
        for (int32_t i = 0; i < g.billboardImageCount; ++i) {
            float* r = g.billboardRects + 4 * i;
            r[1] = 1.0f - r[1];
            r[3] = -r[3];
        }
    }
    return true;
}

} // namespace Arbor
