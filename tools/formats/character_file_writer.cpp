/*
 * Serialises skeletons, animations, scripts and character meshes into byte buffers in memory. The
 * three writers that return a FixtureFile note the current size before each section and once more
 * at the end, so two neighbouring offsets enclose a section and the last equals the file size.
 * Count overrides change only the number written, never the records that follow, so a file can be
 * made whose counts and contents disagree. The helpers at the end build the vertices, elements and
 * matrices that go into such files.
 */
#include "formats/character_file_writer.h"

#include "core/byte_writer.h"

#include <cmath>
#include <cstring>

namespace {

void WriteMatrix(ByteWriter& out, const YMatrix4& m)
{
    for (float v : m.m)
        out.F32(v);
}

// Writes the characters alone, without length or terminator; callers write the length first.
void WriteName(ByteWriter& out, const std::string& name)
{
    out.Bytes(name.data(), name.size());
}

} // namespace

FixtureFile WriteSkeletonFile(const SkeletonFixture& skeleton)
{
    FixtureFile file;
    ByteWriter out;
    const int32_t count = static_cast<int32_t>(skeleton.bones.size());
    file.sections.push_back(out.Size());
    out.U32(skeleton.version);
    // The loops below keep to the real count whatever the override says.
    out.I32(skeleton.countOverride.value_or(count));
    file.sections.push_back(out.Size());
    for (const SkeletonFixtureBone& bone : skeleton.bones)
        out.I32(bone.boneId).I32(bone.positionParent).I32(bone.rotationParent);
    file.sections.push_back(out.Size());
    // Names are keyed by the position in bones, not by boneId.
    for (int32_t i = 0; i < count; ++i) {
        const std::string& name = skeleton.bones[i].name;
        out.I32(i).I32(static_cast<int32_t>(name.size()));
        WriteName(out, name);
    }
    // Entries are positions in skeleton.bones and must be in range. A list shorter than bones, or
    // one with repeats, is written as it stands in both sections below.
    std::vector<int32_t> order = skeleton.listOrder;
    if (order.empty()) {
        for (int32_t i = 0; i < count; ++i)
            order.push_back(i);
    }
    file.sections.push_back(out.Size());
    for (int32_t i : order) {
        const YVector3& t = skeleton.bones[i].translation;
        out.I32(i).F32(t.x).F32(t.y).F32(t.z);
    }
    file.sections.push_back(out.Size());
    for (int32_t i : order) {
        out.I32(i);
        WriteMatrix(out, skeleton.bones[i].transform);
    }
    file.sections.push_back(out.Size());
    file.bytes = out.Release();
    return file;
}

FixtureFile WriteAnimationFile(const AnimationFixture& animation)
{
    FixtureFile file;
    ByteWriter out;
    const int32_t bones = static_cast<int32_t>(animation.boneNames.size());
    const int32_t frames = static_cast<int32_t>(animation.frames.size());
    // One switch for both the header flag and the root record after each frame; they have to agree
    // for the file to be readable.
    const bool withRoot = !animation.rootTranslations.empty();
    file.sections.push_back(out.Size());
    out.U32(animation.version);
    out.I32(animation.boneCountOverride.value_or(bones));
    out.I32(animation.frameCountOverride.value_or(frames));
    out.U8(withRoot ? 1 : 0);
    file.sections.push_back(out.Size());
    for (int32_t k = 0; k < bones; ++k) {
        const std::string& name = animation.boneNames[k];
        out.I32(k).I32(static_cast<int32_t>(name.size()));
        WriteName(out, name);
    }
    file.sections.push_back(out.Size());
    for (int32_t f = 0; f < frames; ++f) {
        // Runs over the frame's own matrices, so a frame may hold more or fewer than there are
        // bone names.
        for (size_t k = 0; k < animation.frames[f].size(); ++k) {
            // The number before each matrix starts at 7, so unlike in the name list it is not the
            // bone's index.
            out.I32(static_cast<int32_t>(k) + 7);
            WriteMatrix(out, animation.frames[f][k]);
        }
        if (withRoot) {
            // Frames past the end of rootTranslations get a default vector, so once the flag is
            // set each frame has its root record.
            const YVector3 t = static_cast<size_t>(f) < animation.rootTranslations.size()
                                   ? animation.rootTranslations[f]
                                   : YVector3();
            out.I32(0).F32(t.x).F32(t.y).F32(t.z).U32(0xDEADBEEF);
        }
    }
    file.sections.push_back(out.Size());
    file.bytes = out.Release();
    return file;
}

FixtureBytes WriteAnimationScript(const std::vector<ScriptFixtureEvent>& events)
{
    std::string text;
    // Items go out unescaped, so a tab or line break inside one would shift the columns. The frame
    // is text too and is not checked as a number.
    for (const ScriptFixtureEvent& e : events)
        text += e.type + "\t" + e.text + "\t" + e.frame + "\r\n";
    return FixtureBytes(text.begin(), text.end());
}

// Direct3D 9's end marker for a vertex declaration: stream 0xFF with the unused type, 17.
CharFixtureElement CharFixtureEnd()
{
    CharFixtureElement e;
    e.stream = 0xFF;
    e.type = 17;
    return e;
}

FixtureFile WriteCharMeshFile(const CharMeshFixture& mesh)
{
    FixtureFile file;
    ByteWriter out;
    file.sections.push_back(out.Size());
    out.I32(mesh.version).I32(mesh.meshType);
    std::string name = "fixture mesh";
    // The name field has a fixed size: 12 characters and 1012 zeros, with no length in front.
    name.resize(1024, '\0');
    out.Bytes(name.data(), name.size());
    file.sections.push_back(out.Size());
    out.U32(static_cast<uint32_t>(mesh.parts.size()));
    for (int32_t part : mesh.parts)
        out.I32(part);
    file.sections.push_back(out.Size());
    out.U32(mesh.boneCountOverride.value_or(static_cast<uint32_t>(mesh.boneNames.size())));
    for (const std::string& bone : mesh.boneNames) {
        out.U32(static_cast<uint32_t>(bone.size()));
        WriteName(out, bone);
    }
    out.U32(mesh.bonesPerVertex);
    file.sections.push_back(out.Size());
    out.I32(mesh.effectType);
    out.U32(static_cast<uint32_t>(mesh.effectName.size()));
    WriteName(out, mesh.effectName);
    file.sections.push_back(out.Size());
    // Eleven floats with no count before them.
    for (float v : mesh.bounds)
        out.F32(v);
    file.sections.push_back(out.Size());
    out.U32(static_cast<uint32_t>(mesh.elements.size()));
    // Eight bytes an element, in the field order of D3DVERTEXELEMENT9.
    for (const CharFixtureElement& e : mesh.elements)
        out.U16(e.stream).U16(e.offset).U8(e.type).U8(e.method).U8(e.usage).U8(e.usageIndex);
    file.sections.push_back(out.Size());
    // Count and stride are written as given, not derived from the bytes; the caller keeps
    // vertices.size() equal to their product.
    out.U32(mesh.vertexCount).U32(mesh.stride);
    out.Bytes(mesh.vertices.data(), mesh.vertices.size());
    file.sections.push_back(out.Size());
    const uint32_t faces = mesh.faceCountOverride.value_or(mesh.faceCount);
    // Faces and indices are counted separately: one triangle is 1 face and 3 indices, and an
    // override changes only the first.
    out.U32(faces).I32(mesh.primitiveType).U32(static_cast<uint32_t>(mesh.indices.size()));
    for (uint16_t index : mesh.indices)
        out.U16(index);
    file.sections.push_back(out.Size());
    file.bytes = out.Release();
    return file;
}

std::vector<CharFixtureElement> SkinnedFixtureElements()
{
    // Stream and method keep their default of 0. The offsets must follow SkinnedFixtureVertex, so
    // change the two together.
    auto element = [](uint16_t offset, uint8_t type, uint8_t usage, uint8_t usageIndex = 0) {
        CharFixtureElement e;
        e.offset = offset;
        e.type = type;
        e.usage = usage;
        e.usageIndex = usageIndex;
        return e;
    };
    // Types: FLOAT1 0, FLOAT2 1, FLOAT3 2, UBYTE4 5. Usages: POSITION 0,
    // BLENDWEIGHT 1, BLENDINDICES 2, NORMAL 3, TEXCOORD 5.
    return {element(0, 2, 0),  element(12, 0, 1), element(16, 0, 1), element(20, 0, 1),
            element(24, 5, 2), element(28, 2, 3), element(40, 1, 5), CharFixtureEnd()};
}

// Copies the structs as they lie in memory, which matches the file only while the struct has no
// padding.
FixtureBytes VertexBytes(const std::vector<SkinnedFixtureVertex>& vertices)
{
    FixtureBytes bytes(vertices.size() * sizeof(SkinnedFixtureVertex));
    // data() may be null for an empty vector, and memcpy must not be given a null pointer even for
    // zero bytes.
    if (!bytes.empty())
        std::memcpy(bytes.data(), vertices.data(), bytes.size());
    return bytes;
}

FixtureBytes TriangleCharMesh(const std::vector<int32_t>& parts, const std::vector<std::string>& boneNames)
{
    CharMeshFixture mesh;
    mesh.parts = parts;
    mesh.boneNames = boneNames;
    mesh.elements = SkinnedFixtureElements();
    mesh.stride = sizeof(SkinnedFixtureVertex);
    // The braces zero all fields, so vertex 0 stays at the origin and weights, bone indices and
    // normals are all 0.
    std::vector<SkinnedFixtureVertex> vertices(3, SkinnedFixtureVertex{});
    vertices[1].position[0] = 1.0f;
    vertices[2].position[1] = 1.0f;
    mesh.vertices = VertexBytes(vertices);
    mesh.vertexCount = 3;
    mesh.faceCount = 1;
    mesh.indices = {0, 1, 2};
    return WriteCharMeshFile(mesh).bytes;
}

YMatrix4 FixtureTranslation(float x, float y, float z)
{
    // The translation goes into elements 12 to 14; the rest stays as the YMatrix4 constructor
    // leaves it.
    YMatrix4 m;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

YMatrix4 FixtureRotationX(float angle)
{
    YMatrix4 m;
    m.SetRotationX(angle);
    return m;
}

YMatrix4 FixtureRotationZ(float angle)
{
    YMatrix4 m;
    Matrix4x4SetRotationZ(m.m, angle);
    return m;
}
