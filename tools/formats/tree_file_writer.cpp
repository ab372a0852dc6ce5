/*
 * Turns a tree model into the bytes of a tree file, and makes a small sample tree to feed to that
 * writer. WriteTreeFile first emits the header, the collision, material and level tables and the
 * billboard values through TreeBytes. It then walks the levels a second time and sorts their
 * arrays by element type into DataArrays, whose counts and contents end the file. The arrays carry
 * no offsets, so the order of the appends is part of the format. BuildSimpleTreeModel computes a
 * trunk and a crown and returns them as a filled model.
 */
#include "formats/tree_file_writer.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Output buffer whose byte order is fixed when it is made. Multi-byte numbers follow that order;
// text and plain bytes are the same in both.
class TreeBytes {
public:
    explicit TreeBytes(bool bigEndian) : m_big(bigEndian) {}

    // Works by shifting, so the result does not depend on the host: 0x01020304 gives 01 02 03 04
    // when big and 04 03 02 01 otherwise.
    void Raw32(uint32_t v, bool big)
    {
        for (int32_t i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (big ? 24 - 8 * i : 8 * i)));
    }
    void U32(uint32_t v) { Raw32(v, m_big); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float f)
    {
        uint32_t v;
        // Takes the bit pattern, so 1.0f goes out as 0x3F800000 and not as the integer 1.
        std::memcpy(&v, &f, 4);
        U32(v);
    }
    void U16(uint16_t v)
    {
        bytes.push_back(static_cast<uint8_t>(m_big ? v >> 8 : v));
        bytes.push_back(static_cast<uint8_t>(m_big ? v : v >> 8));
    }
    // Fixed-width text, filled up with zeros. A text as long as the field or longer is cut to
    // field - 1 bytes, so a zero still ends it: 10 characters in a field of 16 get 6 zeros, 20
    // characters are cut to 15 and get one. The field must be at least 1 wide.
    void Text(const std::string& text, size_t field)
    {
        const size_t n = text.size() < field ? text.size() : field - 1;
        bytes.insert(bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
        bytes.insert(bytes.end(), field - n, 0);
    }
    // count 32-bit values at once (none from an empty array's null data).
    void Words(const void* values, size_t count)
    {
        if (count == 0)
            return;
        const size_t at = bytes.size();
        bytes.resize(at + 4 * count);
        // The values land in the host's order, which the swap below takes to be little-endian; a
        // big-endian file then gets bytes 0 and 3, and 1 and 2, exchanged.
        std::memcpy(bytes.data() + at, values, 4 * count);
        if (m_big) {
            for (size_t i = 0; i < count; ++i) {
                uint8_t* p = bytes.data() + at + 4 * i;
                std::swap(p[0], p[3]);
                std::swap(p[1], p[2]);
            }
        }
    }
    void Floats(const float* values, size_t count) { Words(values, count); }

    std::vector<uint8_t> bytes;

private:
    bool m_big;
};

// The five arrays of the data block, filled in the reader's order.
struct DataArrays {
    std::vector<float> a;
    std::vector<int32_t> b;
    std::vector<uint8_t> c;
    std::vector<uint16_t> d;
    std::vector<uint32_t> e;

    void A(const std::vector<float>& v) { a.insert(a.end(), v.begin(), v.end()); }
    void C(const std::vector<uint8_t>& v) { c.insert(c.end(), v.begin(), v.end()); }
    // Three integers a group. The level tables repeat first and count but leave out the material,
    // which goes out just here.
    void B(const std::vector<TreeFileGroup>& groups)
    {
        for (const TreeFileGroup& g : groups) {
            b.push_back(g.material);
            b.push_back(g.first);
            b.push_back(g.count);
        }
    }
};

// Appends one level to the shared arrays. Order counts among appends to the same array: swapping
// two A calls changes the file, moving an A call past a C call does not. Tangents, detail
// coordinates, wind and second coordinates are left out when their flag is off, even if the level
// holds them. Nothing is checked against vertexCount, so a short list shifts whatever follows it
// in that array.
void AddMeshLevel(const TreeFileModel& model, bool fronds, const TreeFileMeshLevel& level, DataArrays& data)
{
    data.A(level.positions);
    data.A(level.lodPositions);
    data.C(level.normals);
    if (model.tangentFrames) {
        data.C(level.tangents);
        data.C(level.binormals);
    }
    data.A(level.diffuse);
    if (level.detail)
        data.A(level.detailCoords);
    data.C(level.ambientOcclusion);
    if (model.wind) {
        data.C(level.wind);
        if (fronds)
            data.A(level.secondCoords);
    }
    // Same test as in WriteMeshTable, which gives a level without vertices no group count; a
    // reader could not know how many groups to take for it.
    if (level.vertexCount >= 1)
        data.B(level.groups);
    for (uint32_t index : level.indices) {
        // The vertex count picks the width for the whole level, not the single index. With 65535
        // vertices the highest valid index is 65534 and fits 16 bits; from 65536 vertices on, all
        // of the level's indices go to the 32-bit array.
        if (level.vertexCount < 65536)
            data.d.push_back(static_cast<uint16_t>(index));
        else
            data.e.push_back(index);
    }
}

// Card counterpart of AddMeshLevel, under the same ordering rule. Cards have no indices, so
// nothing goes to the 16-bit and 32-bit index arrays.
void AddCardLevel(const TreeFileModel& model, const TreeFileCardLevel& level, DataArrays& data)
{
    if (!level.groups.empty())
        data.B(level.groups);
    data.A(level.positions);
    data.A(level.sizes);
    data.A(level.secondValues);
    data.A(level.pivots);
    data.C(level.cornerNormals);
    if (model.tangentFrames) {
        data.C(level.cornerTangents);
        data.C(level.cornerBinormals);
    }
    data.A(level.cornerCoords);
    data.C(level.ambientOcclusion);
    if (model.wind)
        data.C(level.wind);
    data.A(level.cornerValues);
}

// A level without vertices is just its 4-byte count, and the next level follows at once. Otherwise
// the record is 16 bytes and 8 more a group, so a level with one group takes 24.
void WriteMeshTable(TreeBytes& out, const std::vector<TreeFileMeshLevel>& levels)
{
    out.I32(static_cast<int32_t>(levels.size()));
    for (const TreeFileMeshLevel& level : levels) {
        out.I32(level.vertexCount);
        if (level.vertexCount <= 0)
            continue;
        out.I32(level.detail ? 1 : 0);
        out.F32(level.windScale);
        out.I32(static_cast<int32_t>(level.groups.size()));
        for (const TreeFileGroup& g : level.groups) {
            out.I32(g.first);
            out.I32(g.count);
        }
    }
}

} // namespace

// Fills the one member that has no initializer in the class. Entries 5 to 22 start at zero;
// BuildSimpleTreeModel overwrites exactly those and keeps the rest.
TreeFileModel::TreeFileModel()
{
    static const float kDefaults[38] = {5.0f, 2.5f, 50.0f, 2.0f, 0.1f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                        0,    0,    0,     0.0f, 0.0f, 1.0f, 0.5f, 1.0f, 1.0f, 4.0f, 0.0f, 0.85f,
                                        0.5f, 10.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f};
    std::memcpy(windParameters, kDefaults, sizeof(windParameters));
}

std::vector<uint8_t> WriteTreeFile(const TreeFileModel& model)
{
    TreeBytes out(model.bigEndian);
    out.Text(model.header, 16);
    // The byte-order flag is read little-endian: 1 stored big-endian is 0, 0, 0, 1.
    out.Raw32(model.bigEndian ? 1u : 0u, model.bigEndian);
    out.I32(model.coordinateSystem);
    out.I32(model.textureOrientation);
    out.I32(model.wind ? 1 : 0);
    out.I32(model.tangentFrames ? 1 : 0);
    out.Floats(model.extents, 6);
    out.Floats(model.lod, 4);

    out.I32(static_cast<int32_t>(model.collisions.size()));
    for (const TreeFileCollision& c : model.collisions) {
        out.Floats(c.first, 3);
        out.Floats(c.second, 3);
        out.F32(c.radius);
        out.Text(c.name, 256);
    }
    // Without wind the block is missing, not zeroed, so what follows moves up by 38 x 4 = 152
    // bytes.
    if (model.wind)
        out.Floats(model.windParameters, 38);

    out.I32(static_cast<int32_t>(model.materials.size()));
    for (const TreeFileMaterial& m : model.materials) {
        // A material takes 1640 bytes: five names of 256, then 16, 64 and 24 bytes of numbers,
        // then the sixth name, which stands apart from the other five.
        for (const std::string& name : m.textures)
            out.Text(name, 256);
        for (uint32_t v : m.stored)
            out.U32(v);
        for (const auto& colour : m.colours)
            out.Floats(colour, 4);
        out.Floats(m.values, 6);
        out.Text(m.texture6, 256);
    }

    WriteMeshTable(out, model.branches);
    WriteMeshTable(out, model.fronds);
    WriteMeshTable(out, model.leafMeshes);
    out.I32(static_cast<int32_t>(model.cards.size()));
    // Unlike a mesh level, a card level is written in full even when it has no groups.
    for (const TreeFileCardLevel& level : model.cards) {
        out.I32(static_cast<int32_t>(level.groups.size()));
        out.F32(level.windScale);
        for (const TreeFileGroup& g : level.groups) {
            out.I32(g.first);
            out.I32(g.count);
        }
    }

    out.I32(model.billboardMaterial);
    out.F32(model.billboardWidth);
    out.F32(model.billboardBottom);
    out.F32(model.billboardTop);
    out.I32(model.billboardImages);
    out.I32(model.horizontalBillboard ? 1 : 0);
    out.I32(model.billboardUnused);
    out.Floats(model.horizontalCoords, 8);
    out.Floats(model.horizontalCorners, 12);

    // Levels are gathered in the order of the tables above: branches, fronds, leaf meshes, cards.
    // The billboard rectangles close the float array.
    DataArrays data;
    for (const TreeFileMeshLevel& level : model.branches)
        AddMeshLevel(model, false, level, data);
    for (const TreeFileMeshLevel& level : model.fronds)
        AddMeshLevel(model, true, level, data);
    for (const TreeFileMeshLevel& level : model.leafMeshes)
        AddMeshLevel(model, false, level, data);
    for (const TreeFileCardLevel& level : model.cards)
        AddCardLevel(model, level, data);
    data.A(model.billboardRects);

    const int32_t counts[5] = {static_cast<int32_t>(data.a.size()), static_cast<int32_t>(data.b.size()),
                               static_cast<int32_t>(data.c.size()), static_cast<int32_t>(data.d.size()),
                               static_cast<int32_t>(data.e.size())};
    // Counts are elements, not bytes. An override may be shorter than five: with two entries, the
    // first two counts are replaced and the other three stay real.
    for (size_t k = 0; k < 5; ++k)
        out.I32(k < model.dataCounts.size() ? model.dataCounts[k] : counts[k]);
    out.Floats(data.a.data(), data.a.size());
    out.Words(data.b.data(), data.b.size());
    out.bytes.insert(out.bytes.end(), data.c.begin(), data.c.end());
    // Written one by one because Words swaps groups of four bytes, which would also exchange
    // neighbouring 16-bit values.
    for (uint16_t v : data.d)
        out.U16(v);
    out.Words(data.e.data(), data.e.size());
    // The buffer is a member of a local, which a plain return would copy; the move hands it over.
    return std::move(out.bytes);
}

namespace {

// Cards of a crown's next level stand in for two: this much larger.
constexpr float kThinnedCardScale = 1.4f;

// Maps -1..1 to a byte, rounding to nearest: -1 gives 0, 0 gives 128 and 0.5 gives 191. The input
// 1 comes to 255.5 and is cut to 255. The limits are applied before the cast because converting a
// float outside the byte's range is undefined.
uint8_t Pack(float component)
{
    const float v = (component * 0.5f + 0.5f) * 255.0f + 0.5f;
    return static_cast<uint8_t>(v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : v));
}

void PackDirection(std::vector<uint8_t>& out, float x, float y, float z)
{
    out.push_back(Pack(x));
    out.push_back(Pack(y));
    out.push_back(Pack(z));
}

// The wind weight byte at a height: the tree bends more the higher up, up to
// 4 at its top (coded as b / 127 - 1, times 10).
uint8_t WindWeight(const SimpleTreeShape& shape, float height)
{
    const float top = shape.crownHeight + shape.crownRadius;
    // Share of the full height, held to 0..1; a tree with no height gets 0. It is squared below,
    // so halfway up the byte is 127 + 12.7 + 0.5, cut to 140, a weight of about 1, while the top
    // gives 178, about 4.
    const float f = top > 0.0f ? std::fmin(std::fmax(height / top, 0.0f), 1.0f) : 0.0f;
    return static_cast<uint8_t>(127.0f + 4.0f * f * f * 12.7f + 0.5f);
}

// A six-sided trunk of `rings` rings from the ground to its height.
TreeFileMeshLevel Trunk(const SimpleTreeShape& shape, int32_t rings)
{
    constexpr int32_t kSides = 6;
    TreeFileMeshLevel level;
    // A ring has seven vertices for six sides: the last repeats the first's place so that the
    // texture can run on to 1 there instead of jumping back to 0. Four rings make 28 vertices and
    // 108 indices. At least two rings are needed, as the height share below divides by rings - 1.
    level.vertexCount = rings * (kSides + 1);
    for (int32_t r = 0; r < rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings - 1);
        // Tapers to 40 percent at the top: 0.4 at the ground becomes 0.16.
        const float radius = shape.trunkRadius * (1.0f - 0.6f * t);
        for (int32_t s = 0; s <= kSides; ++s) {
            const float angle = 6.2831853f * static_cast<float>(s) / kSides;
            const float c = std::cos(angle), n = std::sin(angle);
            const float p[3] = {radius * c, shape.trunkHeight * t, radius * n};
            level.positions.insert(level.positions.end(), p, p + 3);
            level.lodPositions.insert(level.lodPositions.end(), p, p + 3);
            PackDirection(level.normals, c, 0.0f, n);
            PackDirection(level.tangents, -n, 0.0f, c);
            PackDirection(level.binormals, 0.0f, 1.0f, 0.0f);
            level.diffuse.push_back(static_cast<float>(s) / kSides);
            level.diffuse.push_back(1.0f - t);
            level.ambientOcclusion.push_back(static_cast<uint8_t>(160 + 95 * t));
            // The trunk only bends: no direction of its own, one phase.
            const uint8_t wind[5] = {127, 127, 127, 127, WindWeight(shape, p[1])};
            level.wind.insert(level.wind.end(), wind, wind + 5);
        }
    }
    for (int32_t r = 0; r + 1 < rings; ++r) {
        for (int32_t s = 0; s < kSides; ++s) {
            // c and d lie straight above a and b, one ring further on. The first quad is 0, 1, 7,
            // 8, giving triangles 0 7 1 and 1 7 8. The repeated seam vertex means b needs no wrap
            // at the last side.
            const uint32_t a = static_cast<uint32_t>(r * (kSides + 1) + s);
            const uint32_t b = a + 1, c = a + kSides + 1, d = c + 1;
            const uint32_t quad[6] = {a, c, b, b, c, d};
            level.indices.insert(level.indices.end(), quad, quad + 6);
        }
    }
    level.groups.push_back({0, 0, static_cast<int32_t>(level.indices.size())});
    return level;
}

// `count` cards over the crown: a ball, or a cone for a conifer.
TreeFileCardLevel Crown(const SimpleTreeShape& shape, int32_t count)
{
    TreeFileCardLevel level;
    for (int32_t i = 0; i < count; ++i) {
        // Middle of the card's slot, so f stays clear of 0 and 1: with 24 cards it runs from about
        // 0.02 to 0.98. The turn per card is about 137.5 degrees, which puts neighbours in the
        // list on different sides.
        const float f = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const float angle = 2.3999632f * static_cast<float>(i);
        float x, y, z, nx, ny, nz;
        if (shape.conifer) {
            // Fills from the bottom up while the radius shrinks. At crown height 6 and radius 3,
            // the cards lie between 3 and 9, at most 2.4 from the axis.
            const float height = f * 2.0f * shape.crownRadius;
            const float radius = shape.crownRadius * (1.0f - f) * 0.8f;
            x = radius * std::cos(angle);
            z = radius * std::sin(angle);
            y = shape.crownHeight - shape.crownRadius + height;
            nx = std::cos(angle);
            ny = 0.3f;
            nz = std::sin(angle);
        } else {
            // Fills from the top down. The normal has length 1, since around is what up leaves
            // over, and the card's centre is set along it at a reduced radius, which leaves room
            // for the card's own size.
            const float up = 1.0f - 2.0f * f;
            const float around = std::sqrt(1.0f - up * up);
            nx = around * std::cos(angle);
            ny = up;
            nz = around * std::sin(angle);
            x = shape.crownRadius * 0.7f * nx;
            y = shape.crownHeight + shape.crownRadius * 0.6f * ny;
            z = shape.crownRadius * 0.7f * nz;
        }
        const float p[3] = {x, y, z};
        level.positions.insert(level.positions.end(), p, p + 3);
        level.sizes.push_back(shape.cardSize);
        level.sizes.push_back(shape.cardSize);
        // The size at the level's far end: the odd cards go, the even ones
        // grow to their size in the next level (ThinnedCrown).
        const float kept = i % 2 == 0 ? kThinnedCardScale : 0.0f;
        level.secondValues.push_back(kept);
        level.secondValues.push_back(kept);
        level.pivots.push_back(0.5f);
        level.pivots.push_back(0.5f);
        static const float kCoords[8] = {1, 0, 0, 0, 0, 1, 1, 1};
        level.cornerCoords.insert(level.cornerCoords.end(), kCoords, kCoords + 8);
        // All four corners share the card's directions.
        for (int32_t corner = 0; corner < 4; ++corner) {
            PackDirection(level.cornerNormals, nx, ny, nz);
            PackDirection(level.cornerTangents, 1.0f, 0.0f, 0.0f);
            PackDirection(level.cornerBinormals, 0.0f, 1.0f, 0.0f);
            level.cornerValues.push_back(0.0f);
        }
        level.ambientOcclusion.push_back(220);
        // Leaves flutter up and down and a little across, each card in its
        // own phase.
        const uint8_t wind[5] = {Pack(0.3f * std::cos(angle)), Pack(0.5f), Pack(0.3f * std::sin(angle)),
                                 static_cast<uint8_t>(i * 37), WindWeight(shape, y)};
        // The phase byte wraps at 256: card 7 gives 259, stored as 3.
        level.wind.insert(level.wind.end(), wind, wind + 5);
    }
    level.groups.push_back({1, 0, count});
    return level;
}

// The next level of a crown: its even cards, kThinnedCardScale times their
// size, which they keep to the end of the level.
TreeFileCardLevel ThinnedCrown(const TreeFileCardLevel& crown)
{
    TreeFileCardLevel level;
    int32_t count = 0;
    // Visits the same even cards that Crown gives a non-zero second value, so the two must change
    // together. Of 24 cards 12 remain, of 23 also 12. The card count comes from positions alone;
    // the other lists must be as long.
    for (size_t card = 0; 3 * card < crown.positions.size(); card += 2, ++count) {
        auto copy = [card](std::vector<float>& to, const std::vector<float>& from, size_t n) {
            to.insert(to.end(), from.begin() + static_cast<std::ptrdiff_t>(n * card),
                      from.begin() + static_cast<std::ptrdiff_t>(n * card + n));
        };
        auto copyBytes = [card](std::vector<uint8_t>& to, const std::vector<uint8_t>& from, size_t n) {
            to.insert(to.end(), from.begin() + static_cast<std::ptrdiff_t>(n * card),
                      from.begin() + static_cast<std::ptrdiff_t>(n * card + n));
        };
        copy(level.positions, crown.positions, 3);
        // A size of 2 becomes 2.8, the very size the card reaches at the end of the first level,
        // so the change of level shows no jump.
        for (size_t k = 0; k < 2; ++k)
            level.sizes.push_back(crown.sizes[2 * card + k] * kThinnedCardScale);
        level.secondValues.insert(level.secondValues.end(), {1.0f, 1.0f});
        copy(level.pivots, crown.pivots, 2);
        copyBytes(level.cornerNormals, crown.cornerNormals, 12);
        copyBytes(level.cornerTangents, crown.cornerTangents, 12);
        copyBytes(level.cornerBinormals, crown.cornerBinormals, 12);
        copy(level.cornerCoords, crown.cornerCoords, 8);
        copyBytes(level.ambientOcclusion, crown.ambientOcclusion, 1);
        copyBytes(level.wind, crown.wind, 5);
        copy(level.cornerValues, crown.cornerValues, 4);
    }
    level.groups.push_back({1, 0, count});
    return level;
}

} // namespace

TreeFileModel BuildSimpleTreeModel(const SimpleTreeShape& shape)
{
    TreeFileModel model;
    const float top = shape.crownHeight + shape.crownRadius;
    // The wider of crown and trunk sets both the box and the billboard width, so a bare thick
    // trunk still fits.
    const float r = std::fmax(shape.crownRadius, shape.trunkRadius);
    const float extents[6] = {-r, 0.0f, -r, r, top, r};
    std::memcpy(model.extents, extents, sizeof(extents));
    // Oscillators (amplitude and clock rate, calm to gale): 0 and 1 bend
    // the tree, 2 flutters branches, 3 the leaves.
    const float oscillators[16] = {0.01f, 0.06f, 0.8f, 1.6f, 0.005f, 0.03f, 1.3f, 2.8f,
                                   0.005f, 0.02f, 2.0f, 5.0f, 0.02f, 0.1f, 4.0f, 10.0f};
    std::memcpy(model.windParameters + 5, oscillators, sizeof(oscillators));
    model.windParameters[21] = 10.0f; // gusts: 10 percent a second
    model.windParameters[22] = 0.05f; // the lean in full wind

    TreeFileMaterial bark;
    bark.textures[0] = shape.barkTexture;
    TreeFileMaterial leaves;
    leaves.textures[0] = shape.leafTexture;
    // The order is fixed by the indices in use: Trunk's group names material 0, Crown's names 1,
    // and the billboard takes 2 when it has a texture.
    model.materials = {bark, leaves};
    if (!shape.billboardTexture.empty()) {
        TreeFileMaterial billboard;
        billboard.textures[0] = shape.billboardTexture;
        model.materials.push_back(billboard);
    }

    model.branches = {Trunk(shape, 4), Trunk(shape, 2)};
    const TreeFileCardLevel crown = Crown(shape, shape.cards);
    model.cards = {crown, ThinnedCrown(crown)};

    // Without a billboard texture there is no material 2, so the leaves' index is used.
    model.billboardMaterial = shape.billboardTexture.empty() ? 1 : 2;
    model.billboardWidth = 2.0f * r;
    model.billboardBottom = 0.0f;
    model.billboardTop = top;
    model.billboardImages = 1;
    model.billboardRects = {0.0f, 0.0f, 1.0f, 1.0f};
    return model;
}
