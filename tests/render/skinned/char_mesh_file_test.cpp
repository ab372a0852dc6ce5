/*
 * Builds character mesh files in memory and checks what the reader makes of them: every field of a
 * good file, the exact failure step of a cut or altered one, and the vertex declarations derived
 * from the elements. Most reader tests start from QuadMesh, which the fixture writer turns into
 * bytes plus section offsets; ReadBytes then runs the reader over those bytes and keeps its
 * result, step text and mesh together. One last test spells out the bytes by hand instead. The
 * blend weight, tween and texture list tests call their functions directly on small inputs,
 * without a mesh file.
 */
#include "render/skinned/char_mesh_file.h"
#include "render/skinned/character_texture_list.h"

#include "core/byte_writer.h"
#include "support/writers/character_file_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A valid mesh of two triangles that the tests alter one value at a time. The expected numbers in
// ReadsEveryField, the section arithmetic and the altered cases all rest on these values, so a
// change here must be carried through to them.
CharMeshFixture QuadMesh()
{
    CharMeshFixture mesh;
    mesh.parts = {2, 3};
    // The third name is one the bone table lacks, so the reader's -1 for it can be checked without
    // the bones before it losing their places.
    mesh.boneNames = {"Bip01 Spine1", "Bip01 Head", "Bip01 Wing"};
    mesh.bonesPerVertex = 2;
    mesh.effectName = "Skin";
    for (int i = 0; i < 11; ++i)
        mesh.bounds[i] = static_cast<float>(i) + 0.5f;
    mesh.elements = SkinnedFixtureElements();
    mesh.stride = sizeof(SkinnedFixtureVertex);
    std::vector<SkinnedFixtureVertex> vertices(4);
    // The bits of i give the corners: 0 to 3 become (0,0), (1,0), (0,1) and (1,1). The first bone
    // index is i >> 1, so the lower pair follows bone 0 and the upper pair bone 1, each with full
    // weight.
    for (int i = 0; i < 4; ++i) {
        vertices[i] = SkinnedFixtureVertex{};
        vertices[i].position[0] = static_cast<float>(i & 1);
        vertices[i].position[1] = static_cast<float>(i >> 1);
        vertices[i].weights[0] = 1.0f;
        vertices[i].indices[0] = static_cast<uint8_t>(i >> 1);
    }
    mesh.vertices = VertexBytes(vertices);
    mesh.vertexCount = 4;
    mesh.faceCount = 2;
    // Both triangles share the edge between vertices 1 and 2. The highest index is 3, the last one
    // valid for four vertices.
    mesh.indices = {0, 1, 2, 2, 1, 3};
    return mesh;
}

// The outcome of one read. The step is copied into a string, empty when the reader named none, so
// it can be compared by value.
struct Read {
    bool ok = false;
    std::string step;
    CharMeshFile mesh;
};

// The returned mesh borrows its vertex and index pointers from the bytes passed in. A caller that
// looks at them must keep the vector alive; calls that pass a temporary may check only the result,
// the step and the members the mesh owns.
Read ReadBytes(const std::vector<uint8_t>& bytes)
{
    Read read;
    const char* step = nullptr;
    read.ok = ReadCharMesh(bytes.data(), bytes.size(), read.mesh, step);
    // The reader may leave the pointer null, and a std::string must not be built from a null
    // pointer.
    read.step = step != nullptr ? step : "";
    return read;
}

CharMeshVertexElement Element(uint16_t stream, uint16_t offset, uint8_t type, uint8_t usage, uint8_t index = 0)
{
    return CharMeshVertexElement{stream, offset, type, 0, usage, index};
}

bool SameElements(const std::vector<CharMeshVertexElement>& a, const std::vector<CharMeshVertexElement>& b)
{
    // The sizes are compared first so that memcmp stays inside both lists, and empty lists skip it
    // because their data() may be null. Comparing bytes works since an element is two 16-bit and
    // four 8-bit fields, 8 bytes without padding.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(CharMeshVertexElement)) == 0);
}

// Usages: POSITION 0, BLENDWEIGHT 1, BLENDINDICES 2, NORMAL 3, TEXCOORD 5.
// Types: FLOAT1 0, FLOAT2 1, FLOAT3 2, UBYTE4 5.
const CharMeshVertexElement kPosition = Element(0, 0, 2, 0);
// The three weights are single floats at offsets 12, 16 and 20, so together they fill the same 12
// bytes as one FLOAT3 at offset 12. The fix-up test relies on this.
const CharMeshVertexElement kWeight0 = Element(0, 12, 0, 1);
const CharMeshVertexElement kWeight1 = Element(0, 16, 0, 1);
const CharMeshVertexElement kWeight2 = Element(0, 20, 0, 1);
const CharMeshVertexElement kIndices = Element(0, 24, 5, 2);
const CharMeshVertexElement kNormal = Element(0, 28, 2, 3);
const CharMeshVertexElement kTexture = Element(0, 40, 1, 5);

} // namespace

TEST(CharMeshFile, ReadsEveryField)
{
    // The mesh's vertices and indices point into the file's bytes.
    const FixtureFile file = WriteCharMeshFile(QuadMesh());
    const Read read = ReadBytes(file.bytes);
    ASSERT_TRUE(read.ok) << read.step;
    const CharMeshFile& m = read.mesh;
    EXPECT_EQ(m.version, 3);
    EXPECT_EQ(m.meshType, 1);
    EXPECT_EQ(m.parts, (std::vector<int32_t>{2, 3}));
    // Every bone keeps its place; one the table lacks is -1.
    EXPECT_EQ(m.boneIds, (std::vector<int32_t>{41, 90, -1}));
    EXPECT_EQ(m.bonesPerVertex, 2u);
    EXPECT_STREQ(m.effectName.c_str(), "Skin");
    // The fixture's eleven floats run 0.5, 1.5 and so on to 10.5 in file order, so a value read
    // from the wrong place shows: radius, squared radius, centre from 2.5, minimum from 5.5,
    // maximum from 8.5.
    EXPECT_FLOAT_EQ(m.bounds.radius, 0.5f);
    EXPECT_FLOAT_EQ(m.bounds.radiusSquared, 1.5f);
    EXPECT_FLOAT_EQ(m.bounds.centre.z, 4.5f);
    EXPECT_FLOAT_EQ(m.bounds.minimum.x, 5.5f);
    EXPECT_FLOAT_EQ(m.bounds.maximum.z, 10.5f);
    // Seven real elements and the end marker, which the reader keeps in the list.
    EXPECT_EQ(m.elements.size(), 8u);
    EXPECT_TRUE(IsEndElement(m.elements.back()));
    EXPECT_EQ(m.vertexCount, 4u);
    EXPECT_EQ(m.stride, 48u);
    ASSERT_NE(m.vertices, nullptr);
    float y = 0;
    // The y of the last vertex: three strides of 48 bytes, then 4 bytes past x. memcpy is used
    // because the pointer is to raw bytes that need not be aligned for a float.
    std::memcpy(&y, m.vertices + 3 * 48 + 4, sizeof y);
    EXPECT_FLOAT_EQ(y, 1.0f);
    EXPECT_EQ(m.faceCount, 2u);
    EXPECT_EQ(m.primitiveType, 4);
    EXPECT_EQ(m.indexCount, 6u);
    // The indices are addressed as bytes here, two for each index, so byte 10 is the low byte of
    // the sixth index, which is 3.
    EXPECT_EQ(m.indices[10], 3);
}

TEST(CharMeshFile, TruncatedAtEveryStepReportsThatStep)
{
    const FixtureFile file = WriteCharMeshFile(QuadMesh());
    const std::vector<size_t>& s = file.sections;
    // Each length is the number of bytes kept, and the step is the first read that no longer fits.
    // With 4 bytes the version is whole and the mesh type fails. With s[5] + 13 the element count
    // and one 8-byte element fit, but only one byte of the second does.
    const struct {
        size_t length;
        const char* step;
    } cases[] = {
        {2, "Error Reading Version Number: "},      {4, "Error Reading Mesh Type: "},
        {8, "Error Reading Mesh Name: "},           {s[1] - 1, "Error Reading Mesh Name: "},
        {s[1], "Error Reading Num Parts: "},        {s[1] + 4, "Error Reading Parts: "},
        {s[2], "Error Reading Bone Count: "},       {s[2] + 4, "Error Reading Bone Length: "},
        {s[2] + 8, "Error Reading Bone Name: "},    {s[3] - 4, "Error Reading Bones Per Vertex: "},
        {s[3], "Error Reading Effect Type: "},      {s[3] + 4, "Error Reading Effect Length: "},
        {s[3] + 8, "Error Reading Effect Name: "},  {s[4], "Error Reading Mesh Bounds: "},
        {s[5] - 2, "Error Reading Mesh Bounds: "},  {s[5], "Error Reading Vertex Declaration: "},
        {s[5] + 4, "Error Reading Vertex Elements: "}, {s[5] + 13, "Error Reading Vertex Elements: "},
        {s[6], "Error Reading Num Verts: "},        {s[6] + 4, "Error Reading Stride: "},
        {s[6] + 8, "Error Filling Vertex Buffer: "}, {s[7] - 1, "Error Filling Vertex Buffer: "},
        {s[7], "Error Reading Num Faces: "},        {s[7] + 4, "Error Reading Primitive Type: "},
        {s[7] + 8, "Error Reading Index Count: "},  {s[7] + 12, "Error Filling Index Buffer: "},
        {s[8] - 1, "Error Filling Index Buffer: "},
    };
    for (const auto& c : cases) {
        const Read read = ReadBytes(std::vector<uint8_t>(file.bytes.begin(), file.bytes.begin() + c.length));
        EXPECT_FALSE(read.ok) << c.length;
        EXPECT_EQ(read.step, c.step) << c.length;
    }
}

// Values that would read past the buffers, draw past the indices or name a
// file outside the scripts: refused as read failures.
TEST(CharMeshFile, HostileValuesAreReadFailures)
{
    // Each change breaks one rule in an otherwise valid mesh. The fixture has 8 elements, so 58
    // more make 66; three faces need nine indices where it has six; and index 4 is one past the
    // last of four vertices. The count overrides let a written count disagree with the data behind
    // it.
    const struct {
        const char* label;
        void (*change)(CharMeshFixture&);
        const char* step;
    } cases[] = {
        {"257 bones", [](CharMeshFixture& m) { m.boneNames.assign(257, "Bip01"); }, "Error Reading Bone Count: "},
        {"bone count past the file", [](CharMeshFixture& m) { m.boneCountOverride = 0xFFFFFFFFu; },
         "Error Reading Bone Count: "},
        {"bone name of 64", [](CharMeshFixture& m) { m.boneNames[1] = std::string(64, 'b'); },
         "Error Reading Bone Length: "},
        {"effect name of 1024", [](CharMeshFixture& m) { m.effectName = std::string(1024, 'e'); },
         "Error Reading Effect Length: "},
        {"effect name with a path", [](CharMeshFixture& m) { m.effectName = "..\\..\\evil"; },
         "Error Reading Effect Name: "},
        {"no elements", [](CharMeshFixture& m) { m.elements.clear(); }, "Error Reading Vertex Declaration: "},
        {"66 elements", [](CharMeshFixture& m) { m.elements.insert(m.elements.begin(), 58, m.elements[0]); },
         "Error Reading Vertex Declaration: "},
        {"no end marker", [](CharMeshFixture& m) { m.elements.pop_back(); }, "Error Reading Vertex Elements: "},
        {"an end marker early", [](CharMeshFixture& m) { m.elements.insert(m.elements.begin() + 2, CharFixtureEnd()); },
         "Error Reading Vertex Elements: "},
        {"more faces than indices", [](CharMeshFixture& m) { m.faceCountOverride = 3; }, "Error Reading Index Count: "},
        {"an index past the vertices", [](CharMeshFixture& m) { m.indices[4] = 4; }, "Error Filling Index Buffer: "},
    };
    for (const auto& c : cases) {
        CharMeshFixture mesh = QuadMesh();
        c.change(mesh);
        const Read read = ReadBytes(WriteCharMeshFile(mesh).bytes);
        EXPECT_FALSE(read.ok) << c.label;
        EXPECT_EQ(read.step, c.step) << c.label;
    }

    // Counts that the file cannot hold fail at the first missing value.
    FixtureFile file = WriteCharMeshFile(QuadMesh());
    // This is the top byte of a little-endian count, so 2 parts become 0x7F000002.
    file.bytes[file.sections[1] + 3] = 0x7F;  // part count
    Read read = ReadBytes(file.bytes);
    EXPECT_EQ(read.step, "Error Reading Parts: ");
    // The reader must not reserve memory from the claimed count before the values are known to be
    // there.
    EXPECT_LE(read.mesh.parts.capacity(), 1024u);
    file = WriteCharMeshFile(QuadMesh());
    // The count becomes 0x7F000004, and at 48 bytes a vertex the size no longer fits in 32 bits.
    file.bytes[file.sections[6] + 3] = 0x7F;  // vertex count
    EXPECT_EQ(ReadBytes(file.bytes).step, "Error Filling Vertex Buffer: ");
}

TEST(CharMeshFile, BlendWeightFixUp)
{
    using List = std::vector<CharMeshVertexElement>;
    const CharMeshVertexElement end = EndElement();
    CharMeshVertexElement weight3 = kWeight0;
    weight3.type = 2;
    // The first weight becomes a FLOAT3 and the next two elements are dropped by position,
    // whatever their usage: the third case loses its indices and normal. With only one element
    // before the end marker nothing is dropped, and without a weight the list is unchanged.
    const struct {
        const char* label;
        List before;
        List after;
    } cases[] = {
        {"three weights become one", {kPosition, kWeight0, kWeight1, kWeight2, kIndices, kNormal, kTexture, end},
         {kPosition, weight3, kIndices, kNormal, kTexture, end}},
        {"one element after the weight", {kPosition, kWeight0, kNormal, end}, {kPosition, weight3, kNormal, end}},
        {"exactly two after the weight", {kWeight0, kIndices, kNormal, end}, {weight3, end}},
        {"no weight", {kPosition, kNormal, kTexture, end}, {kPosition, kNormal, kTexture, end}},
    };
    for (const auto& c : cases) {
        List elements = c.before;
        FixUpVertexElements(elements);
        EXPECT_TRUE(SameElements(elements, c.after)) << c.label;
    }
}

TEST(CharMeshFile, TweenDeclarationRepeatsTheBaseOnThreeStreams)
{
    using List = std::vector<CharMeshVertexElement>;
    const List base = {kPosition, Element(0, 12, 2, 3), Element(0, 24, 1, 5), EndElement()};
    const List tween = BuildTweenDeclaration(base);
    // Offsets repeat because the three streams share one layout. The usage index grows by 3 a
    // stream (0, 3, 6) to keep the usages distinct, and a single end marker closes the list: 3 x 3
    // + 1 = 10.
    const List expected = {kPosition,
                           Element(0, 12, 2, 3),
                           Element(0, 24, 1, 5),
                           Element(1, 0, 2, 0, 3),
                           Element(1, 12, 2, 3, 3),
                           Element(1, 24, 1, 5, 3),
                           Element(2, 0, 2, 0, 6),
                           Element(2, 12, 2, 3, 6),
                           Element(2, 24, 1, 5, 6),
                           EndElement()};
    EXPECT_EQ(tween.size(), 10u);
    EXPECT_TRUE(SameElements(tween, expected));

    // From the fixed-up skinned declaration: five elements a stream.
    List skinned = {kPosition, kWeight0, kWeight1, kWeight2, kIndices, kNormal, kTexture, EndElement()};
    // The fix-up has to come first: it leaves five elements and the end marker, which gives 5 x 3
    // + 1 = 16 below.
    FixUpVertexElements(skinned);
    const List fromSkinned = BuildTweenDeclaration(skinned);
    ASSERT_EQ(fromSkinned.size(), 16u);
    // Entry 9 is the fifth element of stream 1, the texture coordinate. Entry 11 is the second of
    // stream 2, the widened weight.
    EXPECT_EQ(fromSkinned[9].stream, 1);
    EXPECT_EQ(fromSkinned[9].usage, 5);
    EXPECT_EQ(fromSkinned[9].usageIndex, 3);
    EXPECT_EQ(fromSkinned[11].usage, 1);
    EXPECT_EQ(fromSkinned[11].type, 2);
    EXPECT_EQ(fromSkinned[11].usageIndex, 6);
}

TEST(CharacterTextureList, FirstLineAndNumberedNames)
{
    // The base name is the first line that is not a comment, without its leading tab and line
    // ending, and cut to 63 characters. An empty text is a failure, and the base is then not
    // looked at.
    const struct {
        const char* label;
        std::string text;
        bool ok;
        const char* base;
    } lists[] = {
        {"first line", "shirt_\nignored\n", true, "shirt_"},
        {"comment before", "/ colour sets\n\tvest_\r\n", true, "vest_"},
        {"cut at 63", std::string(70, 'c') + "\n", true, "ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc"},
        {"empty", "", false, ""},
    };
    for (const auto& c : lists) {
        YTextShort base;
        const bool ok = ReadCharacterTextureList(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size(),
                                                 "shirt.ctexts", base);
        EXPECT_EQ(ok, c.ok) << c.label;
        if (ok) {
            EXPECT_STREQ(base.c_str(), c.base) << c.label;
        }
    }
    // The number is padded to two digits and added straight to the base, so any separator has to
    // be part of the base itself.
    EXPECT_STREQ(CharacterTextureName("shirt_", 3).c_str(), "shirt_03");
    EXPECT_STREQ(CharacterTextureName("shirt_", 12).c_str(), "shirt_12");
    EXPECT_STREQ(CharacterTextureName("skin", 0).c_str(), "skin00");
}

// A character mesh spelled out field by field from the format's table,
// without the fixture writer: one triangle of three 12-byte vertices, two
// bones, one part.
TEST(CharMeshFile, AFileLaidOutByItsTableReads)
{
    ByteWriter w;
    w.I32(2).I32(6);                                  // version, mesh type
    w.Zeros(1024);                                    // mesh name, not read
    w.U32(1).I32(4);                                  // parts
    // Names are stored as a length and that many characters, with no terminator.
    w.U32(2).U32(5).Bytes("Bip01", 5).U32(10).Bytes("Bip01 Head", 10);
    w.U32(1).I32(3).U32(4).Bytes("Skin", 4);          // bones per vertex, effect type, effect name
    for (int i = 0; i < 11; ++i)                      // radius, squared, centre, minimum, maximum
        w.F32(static_cast<float>(i) + 0.25f);
    w.U32(2);                                         // elements: POSITION FLOAT3, the end marker
    w.U16(0).U16(0).U8(2).U8(0).U8(0).U8(0);
    w.U16(0xFF).U16(0).U8(17).U8(0).U8(0).U8(0);
    w.U32(3).U32(12);                                 // vertex count, stride
    for (int v = 0; v < 3; ++v)
        w.F32(static_cast<float>(v)).F32(static_cast<float>(2 * v)).F32(0.0f);
    w.U32(1).I32(4).U32(3).U16(0).U16(2).U16(1);      // faces, primitive type, indices
    const std::vector<uint8_t> bytes = w.Release();
    // The terms follow the order of the writes and add up to 1209 bytes, so a slip in the layout
    // above stops the test before the reader is blamed for it.
    ASSERT_EQ(bytes.size(), 8u + 1024 + 8 + 4 + (4 + 5) + (4 + 10) + 12 + 4 + 44 + 4 + 16 + 8 + 36 + 12 + 6);

    const Read read = ReadBytes(bytes);
    ASSERT_TRUE(read.ok) << read.step;
    const CharMeshFile& m = read.mesh;
    EXPECT_EQ(m.version, 2);
    EXPECT_EQ(m.meshType, 6);
    EXPECT_EQ(m.parts, (std::vector<int32_t>{4}));
    EXPECT_EQ(m.boneIds, (std::vector<int32_t>{0, 90}));
    EXPECT_EQ(m.bonesPerVertex, 1u);
    EXPECT_EQ(m.effectType, 3);
    EXPECT_STREQ(m.effectName.c_str(), "Skin");
    EXPECT_FLOAT_EQ(m.bounds.radius, 0.25f);
    EXPECT_FLOAT_EQ(m.bounds.radiusSquared, 1.25f);
    EXPECT_FLOAT_EQ(m.bounds.centre.x, 2.25f);
    EXPECT_FLOAT_EQ(m.bounds.minimum.x, 5.25f);
    EXPECT_FLOAT_EQ(m.bounds.maximum.z, 10.25f);
    EXPECT_TRUE(SameElements(m.elements, {kPosition, EndElement()}));
    EXPECT_EQ(m.vertexCount, 3u);
    EXPECT_EQ(m.stride, 12u);
    float y = 0;
    // Vertex v was written with y = 2 * v, so the third vertex, 24 bytes in, holds 4.
    std::memcpy(&y, m.vertices + 2 * 12 + 4, sizeof y);
    EXPECT_FLOAT_EQ(y, 4.0f);
    EXPECT_EQ(m.faceCount, 1u);
    EXPECT_EQ(m.primitiveType, 4);
    EXPECT_EQ(m.indexCount, 3u);
    EXPECT_EQ(m.indices[2], 2);
}
