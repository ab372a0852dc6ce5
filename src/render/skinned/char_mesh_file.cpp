/*
 * Parses a character mesh from memory and prepares vertex declarations from its element list.
 * ReadCharMesh walks the bytes once from front to back through one ByteReader, and the first step
 * that fails decides the report text. Vertices and indices are not copied: the record points into
 * the caller's data, which must outlive those pointers. The two declaration functions need no file
 * data and take the end marker as the end of the list.
 */
#include "render/skinned/char_mesh_file.h"

#include "core/byte_reader.h"
#include "entities/animation/bone_names.h"

namespace {

// Reads length bytes as a text cut to the capacity of out.
template <typename Text>
void TakeText(ByteReader& in, uint32_t length, Text& out)
{
    // The full length is taken even when the text is cut, so the next field is read from the right
    // place.
    const uint8_t* bytes = in.Take(length);
    char text[Text::Capacity] = {};
    if (bytes != nullptr) {
        // The array starts zeroed and the loop stops one short of the capacity, so the text stays
        // terminated: a capacity of 64 keeps at most 63 bytes.
        for (uint32_t c = 0; c < length && c + 1 < static_cast<uint32_t>(Text::Capacity); ++c)
            text[c] = static_cast<char>(bytes[c]);
    }
    out = text;
}

} // namespace

CharMeshVertexElement EndElement()
{
    return CharMeshVertexElement{VertexEndStream, 0, VertexTypeUnused, 0, 0, 0};
}

bool ReadCharMesh(const uint8_t* data, size_t size, CharMeshFile& out, const char*& failedStep)
{
    // Starts from defaults, but fields read before a failure stay filled, so the record is
    // complete only when true is returned.
    out = CharMeshFile();
    failedStep = nullptr;
    ByteReader in(data, size);
    auto fail = [&](const char* text) {
        failedStep = text;
        return false;
    };

    out.version = in.I32();
    if (!in.Ok())
        return fail("Error Reading Version Number: ");
    out.meshType = in.I32();
    if (!in.Ok())
        return fail("Error Reading Mesh Type: ");
    if (!in.Skip(CharMeshNameSize))
        return fail("Error Reading Mesh Name: ");

    const uint32_t partCount = in.U32();
    if (!in.Ok())
        return fail("Error Reading Num Parts: ");
    // Reserves only when the data left can hold that many parts. A damaged count could otherwise
    // demand gigabytes before the loop notices that the data is short.
    if (in.Fits(partCount, sizeof(int32_t)))
        out.parts.reserve(partCount);
    for (uint32_t i = 0; i < partCount; ++i) {
        const int32_t part = in.I32();
        if (!in.Ok())
            return fail("Error Reading Parts: ");
        out.parts.push_back(part);
    }

    const uint32_t boneCount = in.U32();
    if (!in.Ok() || boneCount > CharMeshBonesMax)
        return fail("Error Reading Bone Count: ");
    out.boneIds.reserve(boneCount);
    for (uint32_t i = 0; i < boneCount; ++i) {
        const uint32_t length = in.U32();
        if (!in.Ok() || length > CharMeshBoneNameMax)
            return fail("Error Reading Bone Length: ");
        YTextShort name;
        TakeText(in, length, name);
        if (!in.Ok())
            return fail("Error Reading Bone Name: ");
        // An id is pushed for each name, known or not, so that a position in boneIds remains the
        // bone number used by the vertices.
        out.boneIds.push_back(BoneIdFromName(name));
    }

    out.bonesPerVertex = in.U32();
    if (!in.Ok())
        return fail("Error Reading Bones Per Vertex: ");
    out.effectType = in.I32();
    if (!in.Ok())
        return fail("Error Reading Effect Type: ");
    const uint32_t effectLength = in.U32();
    if (!in.Ok() || effectLength > CharMeshEffectNameMax)
        return fail("Error Reading Effect Length: ");
    YTextLong effectName;
    TakeText(in, effectLength, effectName);
    // The name becomes a file name: a plain name or none.
    if (!in.Ok() || (!effectName.IsEmpty() && !IsPlainName(effectName)))
        return fail("Error Reading Effect Name: ");
    out.effectName = effectName.c_str();

    // These eleven floats are tested together after the last one, which relies on the reader
    // staying failed once a read has failed.
    out.bounds.radius = in.F32();
    out.bounds.radiusSquared = in.F32();
    out.bounds.centre.x = in.F32();
    out.bounds.centre.y = in.F32();
    out.bounds.centre.z = in.F32();
    out.bounds.minimum.x = in.F32();
    out.bounds.minimum.y = in.F32();
    out.bounds.minimum.z = in.F32();
    out.bounds.maximum.x = in.F32();
    out.bounds.maximum.y = in.F32();
    out.bounds.maximum.z = in.F32();
    out.bounds.extra = YVector3();
    if (!in.Ok())
        return fail("Error Reading Mesh Bounds: ");

    const uint32_t elementCount = in.U32();
    // The + 1 leaves room for the marker: 64 real elements give a count of 65. Zero is refused
    // because even an empty declaration holds the marker.
    if (!in.Ok() || elementCount == 0 || elementCount > VertexElementsMax + 1)
        return fail("Error Reading Vertex Declaration: ");
    out.elements.reserve(elementCount);
    for (uint32_t i = 0; i < elementCount; ++i) {
        CharMeshVertexElement e;
        e.stream = in.U16();
        e.offset = in.U16();
        e.type = in.U8();
        e.method = in.U8();
        e.usage = in.U8();
        e.usageIndex = in.U8();
        if (!in.Ok())
            return fail("Error Reading Vertex Elements: ");
        // The end marker closes the list, and only there.
        if (IsEndElement(e) != (i + 1 == elementCount))
            return fail("Error Reading Vertex Elements: ");
        out.elements.push_back(e);
    }

    out.vertexCount = in.U32();
    if (!in.Ok())
        return fail("Error Reading Num Verts: ");
    out.stride = in.U32();
    if (!in.Ok())
        return fail("Error Reading Stride: ");
    // With a zero stride any vertex count would need no bytes, and the index test below would then
    // accept vertices that do not exist. Such a stride passes only with no vertices. Otherwise the
    // whole block must fit, for example 3200 bytes for 100 vertices of 32.
    if (out.stride == 0 ? out.vertexCount != 0 : !in.Fits(out.vertexCount, out.stride))
        return fail("Error Filling Vertex Buffer: ");
    out.vertices = in.Take(static_cast<size_t>(out.vertexCount) * out.stride);

    out.faceCount = in.U32();
    if (!in.Ok())
        return fail("Error Reading Num Faces: ");
    out.primitiveType = in.I32();
    if (!in.Ok())
        return fail("Error Reading Primitive Type: ");
    // The face test that follows multiplies in 64 bits. In 32 bits 0x55555556 faces times 3 would
    // wrap to 2 and pass with only two indices.
    out.indexCount = in.U32();
    // The mesh is drawn as faceCount triangles of these indices.
    if (!in.Ok() || static_cast<uint64_t>(out.faceCount) * 3 > out.indexCount)
        return fail("Error Reading Index Count: ");
    if (!in.Fits(out.indexCount, sizeof(uint16_t)))
        return fail("Error Filling Index Buffer: ");
    out.indices = in.Take(static_cast<size_t>(out.indexCount) * sizeof(uint16_t));
    // Each index is put together from two bytes, low byte first, so the data needs no alignment:
    // 0x2C, 0x01 gives 300 and requires at least 301 vertices. The loop covers the whole list,
    // including indices beyond faceCount * 3.
    for (uint32_t i = 0; i < out.indexCount; ++i) {
        const uint32_t index = out.indices[2 * i] | (out.indices[2 * i + 1] << 8);
        if (index >= out.vertexCount)
            return fail("Error Filling Index Buffer: ");
    }
    return true;
}

void FixUpVertexElements(std::vector<CharMeshVertexElement>& elements)
{
    size_t end = 0;
    while (end < elements.size() && !IsEndElement(elements[end]))
        ++end;
    for (size_t i = 0; i < end; ++i) {
        if (elements[i].usage != VertexUsageBlendWeight)
            continue;
        elements[i].type = VertexTypeFloat3;
        // Counted against end, so the marker is never erased. With end 6 and the weight at 2,
        // three elements follow and those at 3 and 4 go; with the weight at 4 only one follows and
        // both stay. Offsets are not touched, so the remaining elements still find their data in
        // the vertices as read.
        if (end - i - 1 >= 2)
            elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                           elements.begin() + static_cast<std::ptrdiff_t>(i) + 3);
        return;
    }
}

std::vector<CharMeshVertexElement> BuildTweenDeclaration(const std::vector<CharMeshVertexElement>& base)
{
    // The marker is left out of the count, so it is not repeated between the copies. Two base
    // elements give 3 * 2 + 1 = 7 entries.
    size_t count = 0;
    while (count < base.size() && !IsEndElement(base[count]))
        ++count;
    std::vector<CharMeshVertexElement> tween;
    tween.reserve(3 * count + 1);
    for (int stream = 0; stream < 3; ++stream) {
        for (size_t i = 0; i < count; ++i) {
            CharMeshVertexElement e = base[i];
            if (stream > 0) {
                e.stream = static_cast<uint16_t>(stream);
                // Usage index 1 becomes 4 on stream 1 and 7 on stream 2. The copies cannot collide
                // with each other as long as the base indices stay below 3.
                e.usageIndex = static_cast<uint8_t>(e.usageIndex + 3 * stream);
            }
            tween.push_back(e);
        }
    }
    tween.push_back(EndElement());
    return tween;
}
