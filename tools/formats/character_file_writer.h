// Writers of the character files: skeletons (".skel"), animations (".anim")
// with their scripts (".script"), and character meshes (".char"), laid out
// byte by byte as the readers take them. Used by the test fixtures and the
// sample world.
#pragma once

#include "core/math/matrix4.h"
#include "core/math/vector3.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using FixtureBytes = std::vector<uint8_t>;

// A written file and where each of its sections starts.
struct FixtureFile {
    FixtureBytes bytes;
    std::vector<size_t> sections;
};

struct SkeletonFixtureBone {
    int32_t boneId = 0;
    int32_t positionParent = -1;
    int32_t rotationParent = -1;
    std::string name;
    YVector3 translation;
    YMatrix4 transform;
};

struct SkeletonFixture {
    uint32_t version = 1;
    std::vector<SkeletonFixtureBone> bones;
    // Order in which sections 3 and 4 list the bones; empty: bone order.
    std::vector<int32_t> listOrder;
    // When set, written as the bone count instead of the real one.
    std::optional<int32_t> countOverride;
};

// sections: header, 1 (bone records), 2 (names), 3 (translations),
// 4 (transforms), end.
FixtureFile WriteSkeletonFile(const SkeletonFixture& skeleton);

struct AnimationFixture {
    uint32_t version = 1;
    std::vector<std::string> boneNames;
    // frames[f][k]: the matrix of the k-th bone in frame f.
    std::vector<std::vector<YMatrix4>> frames;
    // With at least one entry per frame the file carries root translations.
    std::vector<YVector3> rootTranslations;
    // When set, written instead of the real counts.
    std::optional<int32_t> boneCountOverride;
    std::optional<int32_t> frameCountOverride;
};

// sections: header, names, frames, end.
FixtureFile WriteAnimationFile(const AnimationFixture& animation);

struct ScriptFixtureEvent {
    std::string type;
    std::string text;
    std::string frame;
};

// One event a line, its three items separated by tabs.
FixtureBytes WriteAnimationScript(const std::vector<ScriptFixtureEvent>& events);

// One vertex element, as the device takes it.
struct CharFixtureElement {
    uint16_t stream = 0;
    uint16_t offset = 0;
    uint8_t type = 0;
    uint8_t method = 0;
    uint8_t usage = 0;
    uint8_t usageIndex = 0;
};
CharFixtureElement CharFixtureEnd();

struct CharMeshFixture {
    int32_t version = 3;
    int32_t meshType = 1;
    std::vector<int32_t> parts;
    std::vector<std::string> boneNames;
    uint32_t bonesPerVertex = 2;
    int32_t effectType = 0;
    std::string effectName = "Skin";
    float bounds[11] = {};
    std::vector<CharFixtureElement> elements;  // the end marker included
    uint32_t stride = 0;
    FixtureBytes vertices;                     // vertexCount x stride
    uint32_t vertexCount = 0;
    uint32_t faceCount = 0;
    int32_t primitiveType = 4;
    std::vector<uint16_t> indices;
    // When set, written instead of the real counts.
    std::optional<uint32_t> boneCountOverride;
    std::optional<uint32_t> faceCountOverride;
};

// sections: header, parts, bones, effect, bounds, elements, vertices,
// faces, end.
FixtureFile WriteCharMeshFile(const CharMeshFixture& mesh);

// Skinned vertex of the fixture meshes (48 bytes).
struct SkinnedFixtureVertex {
    float position[3];
    float weights[3];
    uint8_t indices[4];
    float normal[3];
    float uv[2];
};
static_assert(sizeof(SkinnedFixtureVertex) == 48, "fixture vertex");
// As the files hold them: POSITION FLOAT3 at 0, three BLENDWEIGHT FLOAT1 at
// 12, 16 and 20, BLENDINDICES UBYTE4 at 24, NORMAL FLOAT3 at 28, TEXCOORD
// FLOAT2 at 40, end.
std::vector<CharFixtureElement> SkinnedFixtureElements();
FixtureBytes VertexBytes(const std::vector<SkinnedFixtureVertex>& vertices);
// A ".char" file of one triangle (0,0,0), (1,0,0), (0,1,0) for the given
// part list and bone names.
FixtureBytes TriangleCharMesh(const std::vector<int32_t>& parts, const std::vector<std::string>& boneNames);

// Matrices.
YMatrix4 FixtureTranslation(float x, float y, float z);
YMatrix4 FixtureRotationX(float angle);
YMatrix4 FixtureRotationZ(float angle);
