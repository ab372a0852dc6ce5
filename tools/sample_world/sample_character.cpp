// The sample world's human: one skeleton standing 1.9 units tall with its
// feet on the ground, a box mesh per body part skinned rigidly to its bones,
// a texture set per kind of cover (skin, shirt, trousers, boots, eyes) in
// four variants, the heads, hair and beard the appearance names, the idle,
// walk and run animations, a death (falling on the back) and a wave of both
// animation sets and the two description files (gender 0 on set 0, gender 1
// on set 1).
#include "sample_world/sample_world.h"

#include "core/math/angles.h"
#include "formats/character_file_writer.h"
#include "formats/image_writer.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

struct SampleBone {
    const char* name;
    const char* parent; // nullptr for the root
    float x, y, z;      // from the parent's joint
};

// Arms hang down, toes point along +z. The order puts the bones where the
// character draw hangs carried objects: 1 the pelvis (belt), 4 the upper
// spine (back), 11 the right hand (slot 32) and 31 the left hand (slot 33);
// the bones between them (twists, fingers, toes and nubs) carry no mesh.
const SampleBone kBones[] = {
    {"Bip01", nullptr, 0.0f, 0.0f, 0.0f},
    {"Bip01 Pelvis", "Bip01", 0.0f, 0.95f, 0.0f},
    {"Bip01 Spine", "Bip01 Pelvis", 0.0f, 0.1f, 0.0f},
    {"Bip01 Spine1", "Bip01 Spine", 0.0f, 0.2f, 0.0f},
    {"Bip01 Spine2", "Bip01 Spine1", 0.0f, 0.2f, 0.0f},
    {"Bip01 Neck", "Bip01 Spine2", 0.0f, 0.18f, 0.0f},
    {"Bip01 Head", "Bip01 Neck", 0.0f, 0.07f, 0.0f},
    {"Bip01 R Clavicle", "Bip01 Spine2", -0.05f, 0.14f, 0.0f},
    {"Bip01 R UpperArm", "Bip01 R Clavicle", -0.17f, 0.0f, 0.0f},
    {"Bip01 R Forearm", "Bip01 R UpperArm", 0.0f, -0.3f, 0.0f},
    {"Bip01 R ForeTwist", "Bip01 R Forearm", 0.0f, 0.0f, 0.0f},
    {"Bip01 R Hand", "Bip01 R Forearm", 0.0f, -0.27f, 0.0f},
    {"Bip01 L Clavicle", "Bip01 Spine2", 0.05f, 0.14f, 0.0f},
    {"Bip01 L UpperArm", "Bip01 L Clavicle", 0.17f, 0.0f, 0.0f},
    {"Bip01 L Forearm", "Bip01 L UpperArm", 0.0f, -0.3f, 0.0f},
    {"Bip01 L Thigh", "Bip01 Pelvis", 0.1f, -0.02f, 0.0f},
    {"Bip01 L Calf", "Bip01 L Thigh", 0.0f, -0.45f, 0.0f},
    {"Bip01 L Foot", "Bip01 L Calf", 0.0f, -0.4f, 0.0f},
    {"Bip01 R Thigh", "Bip01 Pelvis", -0.1f, -0.02f, 0.0f},
    {"Bip01 R Calf", "Bip01 R Thigh", 0.0f, -0.45f, 0.0f},
    {"Bip01 R Foot", "Bip01 R Calf", 0.0f, -0.4f, 0.0f},
    {"Bip01 L ForeTwist", "Bip01 L Forearm", 0.0f, 0.0f, 0.0f},
    {"Bip01 R Finger0", "Bip01 R Hand", 0.0f, 0.0f, 0.0f},
    {"Bip01 R Finger1", "Bip01 R Hand", 0.0f, 0.0f, 0.0f},
    {"Bip01 R Finger2", "Bip01 R Hand", 0.0f, 0.0f, 0.0f},
    {"Bip01 R Finger3", "Bip01 R Hand", 0.0f, 0.0f, 0.0f},
    {"Bip01 R Finger4", "Bip01 R Hand", 0.0f, 0.0f, 0.0f},
    {"Bip01 L Toe0", "Bip01 L Foot", 0.0f, 0.0f, 0.0f},
    {"Bip01 R Toe0", "Bip01 R Foot", 0.0f, 0.0f, 0.0f},
    {"Bip01 Neck1", "Bip01 Neck", 0.0f, 0.0f, 0.0f},
    {"Bip01 HeadNub", "Bip01 Head", 0.0f, 0.0f, 0.0f},
    {"Bip01 L Hand", "Bip01 L Forearm", 0.0f, -0.27f, 0.0f},
};
constexpr int32_t kBoneCount = static_cast<int32_t>(sizeof kBones / sizeof kBones[0]);

int32_t BoneIndex(const std::string& name)
{
    for (int32_t i = 0; i < kBoneCount; ++i) {
        if (name == kBones[i].name)
            return i;
    }
    return -1;
}

// A box of the bind pose (model space) moved by one bone.
struct SampleBox {
    const char* bone;
    float x0, y0, z0, x1, y1, z1;
};

struct SamplePart {
    std::string part;    // the description file's part name
    int32_t slot;        // its part slot
    std::string mesh;    // the mesh's file name
    std::string texture; // the texture list's base name; empty: no list
    std::vector<SampleBox> boxes;
};

const std::vector<SamplePart>& Parts()
{
    static const std::vector<SamplePart> parts = {
        {"head", 0, "human_head", "human_skin_", {{"Bip01 Head", -0.1f, 1.66f, -0.11f, 0.1f, 1.9f, 0.12f}}},
        {"neck", 1, "human_neck", "human_skin_", {{"Bip01 Neck", -0.05f, 1.56f, -0.05f, 0.05f, 1.67f, 0.05f}}},
        {"torso", 2,
         "human_torso",
         "human_shirt_",
         {{"Bip01 Spine1", -0.17f, 1.15f, -0.1f, 0.17f, 1.4f, 0.1f},
          {"Bip01 Spine2", -0.2f, 1.4f, -0.11f, 0.2f, 1.6f, 0.11f}}},
        {"upperarms", 3,
         "human_upperarms",
         "human_shirt_",
         {{"Bip01 L UpperArm", 0.18f, 1.3f, -0.05f, 0.28f, 1.6f, 0.05f},
          {"Bip01 R UpperArm", -0.28f, 1.3f, -0.05f, -0.18f, 1.6f, 0.05f}}},
        {"forearms", 4,
         "human_forearms",
         "human_skin_",
         {{"Bip01 L Forearm", 0.19f, 1.04f, -0.045f, 0.27f, 1.3f, 0.045f},
          {"Bip01 R Forearm", -0.27f, 1.04f, -0.045f, -0.19f, 1.3f, 0.045f}}},
        {"hands", 5,
         "human_hands",
         "human_skin_",
         {{"Bip01 L Hand", 0.2f, 0.88f, -0.04f, 0.26f, 1.04f, 0.04f},
          {"Bip01 R Hand", -0.26f, 0.88f, -0.04f, -0.2f, 1.04f, 0.04f}}},
        {"pelvis", 6, "human_pelvis", "human_trousers_", {{"Bip01 Pelvis", -0.17f, 0.88f, -0.1f, 0.17f, 1.15f, 0.1f}}},
        {"thighs", 7,
         "human_thighs",
         "human_trousers_",
         {{"Bip01 L Thigh", 0.03f, 0.5f, -0.07f, 0.17f, 0.93f, 0.07f},
          {"Bip01 R Thigh", -0.17f, 0.5f, -0.07f, -0.03f, 0.93f, 0.07f}}},
        {"calves", 8,
         "human_calves",
         "human_trousers_",
         {{"Bip01 L Calf", 0.045f, 0.08f, -0.055f, 0.155f, 0.5f, 0.055f},
          {"Bip01 R Calf", -0.155f, 0.08f, -0.055f, -0.045f, 0.5f, 0.055f}}},
        {"feet", 9,
         "human_feet",
         "human_boots_",
         {{"Bip01 L Foot", 0.045f, 0.0f, -0.06f, 0.155f, 0.08f, 0.2f},
          {"Bip01 R Foot", -0.155f, 0.0f, -0.06f, -0.045f, 0.08f, 0.2f}}},
        {"eyes",
         10,
         "human_eyes",
         "eyes_",
         {{"Bip01 Head", 0.025f, 1.79f, 0.12f, 0.065f, 1.82f, 0.13f},
          {"Bip01 Head", -0.065f, 1.79f, 0.12f, -0.025f, 1.82f, 0.13f}}},
    };
    return parts;
}

// The meshes the appearance names: heads (tween meshes: the base "_0" and
// shapes "_1" and "_2" of the same vertices, narrower and wider, each with
// the skin's texture list), hair of
// style 1 with its flat variant, and beard 1. Heads of numbers 00 to 03.
std::vector<SamplePart> AppearanceMeshes()
{
    std::vector<SamplePart> meshes;
    for (const char* gender : {"m_", "f_"}) {
        const float size = gender[0] == 'm' ? 1.0f : 0.92f;
        for (int32_t head = 0; head < 4; ++head) {
            char name[48];
            std::snprintf(name, sizeof name, "creature_human_%shead_%02d", gender, static_cast<int>(head));
            for (int32_t shape = 0; shape < 3; ++shape) {
                const float w = (0.09f + 0.005f * static_cast<float>(head)) * size *
                                (shape == 1 ? 0.9f : shape == 2 ? 1.1f : 1.0f);
                // Each shape its texture list: heads blend their shapes' textures.
                meshes.push_back({"head", 0, std::string(name) + "_" + std::to_string(shape), "human_skin_",
                                  {{"Bip01 Head", -w, 1.66f, -0.11f * size, w, 1.66f + 0.24f * size, 0.12f * size}}});
            }
        }
        const std::string hair = std::string("creature_human_") + gender + "hair_01";
        meshes.push_back({"head", 0, hair, "", {{"Bip01 Head", -0.11f, 1.84f, -0.13f, 0.11f, 1.93f, 0.1f}}});
        meshes.push_back({"head", 0, hair + "_flat", "", {{"Bip01 Head", -0.105f, 1.88f, -0.12f, 0.105f, 1.91f, 0.1f}}});
    }
    meshes.push_back({"head", 0, "creature_human_m_beard_01", "", {{"Bip01 Head", -0.08f, 1.64f, 0.1f, 0.08f, 1.72f, 0.14f}}});
    return meshes;
}

// Texture sets the appearance names directly: hair and beard colours 0 to 3.
std::vector<std::pair<std::string, std::array<int32_t, 3>>> AppearanceTextures()
{
    const std::array<int32_t, 3> colours[] = {{40, 30, 20}, {120, 80, 40}, {200, 170, 100}, {150, 150, 150}};
    std::vector<std::pair<std::string, std::array<int32_t, 3>>> sets;
    for (const char* mesh : {"creature_human_m_hair_01", "creature_human_f_hair_01", "creature_human_m_beard_01"}) {
        for (int32_t colour = 0; colour < 4; ++colour)
            sets.push_back({std::string(mesh) + "_" + std::to_string(colour), colours[colour]});
    }
    return sets;
}

SkeletonFixture Skeleton()
{
    SkeletonFixture skeleton;
    for (int32_t i = 0; i < kBoneCount; ++i) {
        SkeletonFixtureBone bone;
        bone.boneId = i;
        bone.name = kBones[i].name;
        bone.positionParent = kBones[i].parent != nullptr ? BoneIndex(kBones[i].parent) : -1;
        bone.rotationParent = bone.positionParent;
        bone.translation = YVector3(kBones[i].x, kBones[i].y, kBones[i].z);
        skeleton.bones.push_back(bone);
    }
    return skeleton;
}

// Six faces of four vertices each, outward normals, the whole texture on
// every face; one bone at full weight.
void AddBox(const SampleBox& box, uint8_t bone, std::vector<SkinnedFixtureVertex>& vertices,
            std::vector<uint16_t>& indices)
{
    const float lo[3] = {box.x0, box.y0, box.z0};
    const float hi[3] = {box.x1, box.y1, box.z1};
    for (int32_t axis = 0; axis < 3; ++axis) {
        for (int32_t side = 0; side < 2; ++side) {
            const int32_t u = (axis + 1) % 3, v = (axis + 2) % 3;
            const uint16_t first = static_cast<uint16_t>(vertices.size());
            for (int32_t corner = 0; corner < 4; ++corner) {
                SkinnedFixtureVertex vertex{};
                vertex.position[axis] = side == 0 ? lo[axis] : hi[axis];
                vertex.position[u] = (corner & 1) != 0 ? hi[u] : lo[u];
                vertex.position[v] = (corner & 2) != 0 ? hi[v] : lo[v];
                vertex.weights[0] = 1.0f;
                vertex.indices[0] = bone;
                vertex.normal[axis] = side == 0 ? -1.0f : 1.0f;
                vertex.uv[0] = (corner & 1) != 0 ? 1.0f : 0.0f;
                vertex.uv[1] = (corner & 2) != 0 ? 0.0f : 1.0f;
                vertices.push_back(vertex);
            }
            // Clockwise seen from outside: u x v is the axis, so the far
            // side keeps the corner order and the near side turns it.
            static const uint16_t farSide[] = {0, 1, 2, 2, 1, 3};
            static const uint16_t nearSide[] = {0, 2, 1, 1, 2, 3};
            const uint16_t(&order)[6] = side == 0 ? nearSide : farSide;
            for (uint16_t i : order)
                indices.push_back(static_cast<uint16_t>(first + i));
        }
    }
}

CharMeshFixture PartMesh(const SamplePart& part)
{
    CharMeshFixture mesh;
    mesh.parts = {part.slot};
    mesh.bonesPerVertex = 1;
    mesh.effectName = "Skin";
    mesh.elements = SkinnedFixtureElements();
    mesh.stride = sizeof(SkinnedFixtureVertex);
    std::vector<SkinnedFixtureVertex> vertices;
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (const SampleBox& box : part.boxes) {
        uint8_t bone = 0;
        for (; bone < mesh.boneNames.size() && mesh.boneNames[bone] != box.bone; ++bone) {
        }
        if (bone == mesh.boneNames.size())
            mesh.boneNames.push_back(box.bone);
        AddBox(box, bone, vertices, mesh.indices);
        const float blo[3] = {box.x0, box.y0, box.z0}, bhi[3] = {box.x1, box.y1, box.z1};
        for (int32_t k = 0; k < 3; ++k) {
            lo[k] = std::fmin(lo[k], blo[k]);
            hi[k] = std::fmax(hi[k], bhi[k]);
        }
    }
    // radius, squared radius, centre, minimum, maximum
    float radius = 0.0f;
    for (int32_t k = 0; k < 3; ++k)
        radius += (hi[k] - lo[k]) * (hi[k] - lo[k]) / 4.0f;
    radius = std::sqrt(radius);
    const float bounds[11] = {radius,           radius * radius, (lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2,
                              (lo[2] + hi[2]) / 2, lo[0],          lo[1],               lo[2],
                              hi[0],            hi[1],           hi[2]};
    for (int32_t k = 0; k < 11; ++k)
        mesh.bounds[k] = bounds[k];
    mesh.vertices = VertexBytes(vertices);
    mesh.vertexCount = static_cast<uint32_t>(vertices.size());
    mesh.faceCount = static_cast<uint32_t>(mesh.indices.size() / 3);
    return mesh;
}

YMatrix4 Turn(float aboutX, float aboutZ)
{
    YMatrix4 x = FixtureRotationX(aboutX);
    const YMatrix4 z = FixtureRotationZ(aboutZ);
    YMatrix4 both;
    x.Multiply(both, z);
    return both;
}

// The turn of a bone in a frame at phase (0..1 over the cycle) of a gait:
// legs and arms swing about x (forward and back) or, sideways, about z;
// amplitude 0 stands.
struct Gait {
    float legSwing;   // radians of the thighs
    float armSwing;   // radians of the upper arms
    float sideways;   // 0 forward/back, 1 sideways
    float direction;  // 1 forward or right, -1 back or left
    float breathe;    // radians of the upper spine
    float look;       // radians of the head about z
};

YMatrix4 GaitTurn(const Gait& gait, const std::string& bone, float phase)
{
    const float s = std::sin(2.0f * Pi * phase) * gait.direction;
    auto swing = [&](float amount) {
        return gait.sideways != 0.0f ? Turn(0.0f, amount) : Turn(amount, 0.0f);
    };
    if (bone == "Bip01 L Thigh")
        return swing(-gait.legSwing * s);
    if (bone == "Bip01 R Thigh")
        return swing(gait.legSwing * s);
    // The knee bends while its leg passes under the body.
    if (bone == "Bip01 L Calf")
        return Turn(gait.legSwing * std::fmax(0.0f, s) * 1.2f, 0.0f);
    if (bone == "Bip01 R Calf")
        return Turn(gait.legSwing * std::fmax(0.0f, -s) * 1.2f, 0.0f);
    if (bone == "Bip01 L UpperArm")
        return Turn(gait.armSwing * s, 0.0f);
    if (bone == "Bip01 R UpperArm")
        return Turn(-gait.armSwing * s, 0.0f);
    if (bone == "Bip01 Spine1")
        return Turn(gait.breathe * std::sin(2.0f * Pi * phase), 0.0f);
    if (bone == "Bip01 Head")
        return Turn(0.0f, gait.look * std::sin(2.0f * Pi * phase));
    return YMatrix4();
}

AnimationFixture GaitAnimation(const Gait& gait, int32_t frames)
{
    AnimationFixture animation;
    for (const SampleBone& bone : kBones)
        animation.boneNames.push_back(bone.name);
    for (int32_t f = 0; f < frames; ++f) {
        std::vector<YMatrix4> frame;
        for (const std::string& name : animation.boneNames)
            frame.push_back(GaitTurn(gait, name, static_cast<float>(f) / static_cast<float>(frames)));
        animation.frames.push_back(frame);
    }
    return animation;
}

// Falling on the back: the body turns about the hips until it lies nearly
// flat, and stays so from the last frame on.
AnimationFixture DeathAnimation(int32_t frames)
{
    AnimationFixture animation;
    for (const SampleBone& bone : kBones)
        animation.boneNames.push_back(bone.name);
    for (int32_t f = 0; f < frames; ++f) {
        const float fall = -1.4f * static_cast<float>(f) / static_cast<float>(frames - 1);
        std::vector<YMatrix4> frame;
        for (const std::string& name : animation.boneNames)
            frame.push_back(name == "Bip01 Pelvis" ? Turn(fall, 0.0f) : YMatrix4());
        animation.frames.push_back(frame);
    }
    return animation;
}

// An arm raised and lowered once (a swing), or both arms (crafting by
// hand): the upper arms turn about x by up to `raise` radians.
AnimationFixture ArmAnimation(bool left, bool right, float raise, int32_t frames)
{
    AnimationFixture animation;
    for (const SampleBone& bone : kBones)
        animation.boneNames.push_back(bone.name);
    for (int32_t f = 0; f < frames; ++f) {
        const float lift = -raise * std::sin(Pi * static_cast<float>(f) / static_cast<float>(frames - 1));
        std::vector<YMatrix4> frame;
        for (const std::string& name : animation.boneNames) {
            const bool turns = (left && name == "Bip01 L UpperArm") || (right && name == "Bip01 R UpperArm");
            frame.push_back(turns ? Turn(lift, 0.0f) : YMatrix4());
        }
        animation.frames.push_back(frame);
    }
    return animation;
}

// Waving: the right arm raised out to the side and swung twice over the
// cycle, the forearm bent up, the head turned to it.
AnimationFixture WaveAnimation(int32_t frames)
{
    AnimationFixture animation;
    for (const SampleBone& bone : kBones)
        animation.boneNames.push_back(bone.name);
    for (int32_t f = 0; f < frames; ++f) {
        const float swing = std::sin(4.0f * Pi * static_cast<float>(f) / static_cast<float>(frames));
        std::vector<YMatrix4> frame;
        for (const std::string& name : animation.boneNames) {
            if (name == "Bip01 R UpperArm")
                frame.push_back(Turn(0.0f, -2.3f + 0.4f * swing));
            else if (name == "Bip01 R Forearm")
                frame.push_back(Turn(0.0f, -0.6f * swing));
            else if (name == "Bip01 Head")
                frame.push_back(Turn(0.0f, 0.2f));
            else
                frame.push_back(YMatrix4());
        }
        animation.frames.push_back(frame);
    }
    return animation;
}

struct SampleAnimation {
    int32_t id;
    const char* name; // the animation vocabulary's name of the id
    int32_t frames;
    Gait gait;
};

// A little more sway in set 1.
std::vector<SampleAnimation> Animations(float sway)
{
    return {
        {0, "0000_missing", 1, {0, 0, 0, 1, 0, 0}},
        {1, "0001_idle_1", 60, {0, 0.03f * sway, 0, 1, 0.03f * sway, 0}},
        {2, "0002_idle_2", 60, {0, 0.03f * sway, 0, 1, 0.02f, 0.3f}},
        {3, "0003_idle_3", 60, {0, 0.05f * sway, 0, 1, 0.04f, 0}},
        {4, "0004_idle_4", 60, {0, 0.02f, 0, 1, 0.02f, -0.3f}},
        {5, "0005_idle_5", 60, {0, 0.03f, 0, 1, 0.05f, 0.15f}},
        {11, "0011_walk_forward", 30, {0.45f, 0.35f * sway, 0, 1, 0, 0}},
        {12, "0012_walk_backward", 30, {0.35f, 0.25f * sway, 0, -1, 0, 0}},
        {13, "0013_walk_left", 30, {0.3f, 0.1f, 1, -1, 0, 0}},
        {14, "0014_walk_right", 30, {0.3f, 0.1f, 1, 1, 0, 0}},
        {15, "0015_run_forward", 20, {0.8f, 0.7f * sway, 0, 1, 0, 0}},
        {16, "0016_run_backward", 20, {0.6f, 0.5f * sway, 0, -1, 0, 0}},
        {17, "0017_run_left", 20, {0.5f, 0.2f, 1, -1, 0, 0}},
        {18, "0018_run_right", 20, {0.5f, 0.2f, 1, 1, 0, 0}},
    };
}

uint32_t OpaqueRgb(int32_t r, int32_t g, int32_t b)
{
    auto c = [](int32_t v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    return 0xFF000000u | c(r) << 16 | c(g) << 8 | c(b);
}

// A cover's texture: its colour with a darker seam along the edges, which
// the box faces show as outlines.
std::vector<uint8_t> CoverTexture(int32_t r, int32_t g, int32_t b)
{
    ImageFixture image(32, 32);
    for (uint32_t y = 0; y < 32; ++y) {
        for (uint32_t x = 0; x < 32; ++x) {
            const bool seam = x < 2 || y < 2 || x > 29 || y > 29;
            const int32_t shade = seam ? -40 : static_cast<int32_t>((x * 7 + y * 13) % 9) - 4;
            image.Set(x, y, OpaqueRgb(r + shade, g + shade, b + shade));
        }
    }
    return image.Dds();
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The description file of one gender: items 1 to 4, 5, 6 to 8 and 9 to 11
// on their lines, then a line for each part.
std::string ActorText(int32_t animationSet)
{
    std::string text = std::to_string(animationSet) + "\t" + std::to_string(animationSet) + "\thuman\t0\r\n";
    text += "0\r\n-0.35\t0\t-0.25\r\n0.35\t1.9\t0.25\r\n";
    for (const SamplePart& part : Parts())
        text += part.part + "\t" + part.mesh + "\t" + part.texture + "\r\n";
    return text;
}

struct SampleCover {
    std::string base;
    std::vector<std::array<int32_t, 3>> colours; // one a variant
};

const std::vector<SampleCover>& Covers()
{
    static const std::vector<SampleCover> covers = {
        {"human_skin_", {{224, 180, 150}, {190, 140, 105}, {150, 100, 70}, {100, 66, 46}}},
        {"human_shirt_", {{40, 90, 170}, {170, 50, 40}, {60, 130, 60}, {200, 180, 60}}},
        {"human_trousers_", {{70, 60, 50}, {40, 40, 60}, {110, 90, 60}, {60, 70, 50}}},
        {"human_boots_", {{60, 40, 25}, {30, 30, 30}, {90, 60, 35}, {50, 45, 40}}},
        {"eyes_", {{60, 110, 200}, {90, 60, 30}, {70, 140, 80}, {120, 130, 140}}},
    };
    return covers;
}

} // namespace

std::vector<PackFixtureFile> SampleCharacterTextures()
{
    std::vector<PackFixtureFile> files;
    // The masks tint nothing (black).
    const std::vector<uint8_t> mask = ImageFixture(8, 8, 0xFF000000u).Dds();
    for (const SampleCover& cover : Covers()) {
        for (size_t variant = 0; variant < cover.colours.size(); ++variant) {
            char number[12];
            std::snprintf(number, sizeof number, "%02u", static_cast<unsigned>(variant));
            const auto& c = cover.colours[variant];
            files.push_back({cover.base + number + ".dds", CoverTexture(c[0], c[1], c[2])});
            files.push_back({cover.base + number + "_mask.dds", mask});
        }
    }
    for (const auto& set : AppearanceTextures())
        files.push_back({set.first + ".dds", CoverTexture(set.second[0], set.second[1], set.second[2])});
    return files;
}

SamplePack SampleCharacterPack()
{
    SamplePack pack;
    pack.name = "Character";
    pack.files.push_back({"human.skel", WriteSkeletonFile(Skeleton()).bytes});
    std::vector<SamplePart> meshes = Parts();
    for (SamplePart& mesh : AppearanceMeshes())
        meshes.push_back(std::move(mesh));
    for (const SamplePart& part : meshes) {
        pack.files.push_back({part.mesh + ".char", WriteCharMeshFile(PartMesh(part)).bytes});
        if (!part.texture.empty())
            pack.files.push_back({part.mesh + ".ctexts", Bytes(part.texture + "\r\n")});
    }
    for (int32_t gender = 0; gender < 2; ++gender)
        pack.files.push_back({"human_" + std::to_string(gender) + ".actor", Bytes(ActorText(gender))});
    return pack;
}

const std::vector<SampleActionAnimation>& SampleActionAnimations()
{
    // Frame counts apart, so that every sum of lengths names its parts;
    // the poses and fishing (not multiples of 3) apart from the rest.
    static const std::vector<SampleActionAnimation> animations = {
        {3001, "3001_action_pickup", 24},
        {3002, "3002_action_drop", 21},
        {3003, "3003_action_chop", 27},
        {3004, "3004_action_dig", 33},
        {3006, "3006_action_craft_hands", 36},
        {3011, "3011_action_gather_grass_down", 12},
        {3012, "3012_action_gather_grass", 18},
        {3017, "3017_action_gather_carcass_down", 15},
        {3018, "3018_action_gather_carcass", 39},
        {3019, "3019_action_gather_water_down", 9},
        {3020, "3020_action_gather_water", 42},
        {3025, "3025_action_gather_barrel_down", 6},
        {3026, "3026_action_gather_barrel", 45},
        {3030, "3030_action_gather_up", 30},
        {3031, "3031_action_sit_to", 20},
        {3032, "3032_action_sit", 40},
        {3033, "3033_action_sit_from", 22},
        {3034, "3034_action_sleep_to", 26},
        {3035, "3035_action_sleep", 44},
        {3036, "3036_action_sleep_from", 28},
        {3060, "3060_action_terraform", 48},
        {3061, "3061_action_build_road", 51},
        {3062, "3062_action_eat", 90},
        {3063, "3063_action_drink_bottle", 54},
        {3064, "3064_action_drink_river_down", 3},
        {3065, "3065_action_drink_river", 57},
        {3066, "3066_action_drink_river_up", 60},
        {3069, "3069_action_firestart", 63},
        {3070, "3070_action_firestop", 66},
        {3071, "3071_action_choplogs", 69},
        {3072, "3072_action_fishing_to", 8},
        {3073, "3073_action_fishing", 16},
        {3074, "3074_action_fishing_from", 10},
        {3080, "3080_action_destroy_left", 72},
        {3081, "3081_action_destroy_right", 75},
        {3082, "3082_action_destroy_center", 78},
        {3092, "3092_action_animal_tame", 81},
        {3093, "3093_action_animal_feed", 84},
        {3101, "3101_action_sit_eat", 87},
        {3102, "3102_action_sit_drink", 93},
    };
    return animations;
}

SamplePack SampleAnimationPack()
{
    SamplePack pack;
    pack.name = "Anim";
    for (int32_t set = 0; set < 2; ++set) {
        for (const SampleAnimation& animation : Animations(set == 0 ? 1.0f : 1.3f)) {
            const std::string name = (set == 0 ? "" : std::to_string(set)) + animation.name;
            pack.files.push_back({name + ".anim", WriteAnimationFile(GaitAnimation(animation.gait, animation.frames)).bytes});
        }
        for (const SampleActionAnimation& action : SampleActionAnimations()) {
            const std::string name = (set == 0 ? "" : std::to_string(set)) + action.name;
            const Gait swing = {0.1f, 0.6f, 0, 1, 0.2f, 0};
            pack.files.push_back({name + ".anim", WriteAnimationFile(GaitAnimation(swing, action.frames)).bytes});
        }
        // Sitting down and lying down end in their steady loops, which the
        // idle (on top of them) ends when the player is up again.
        const std::pair<const char*, const char*> settles[] = {{"3031_action_sit_to", "3032|-1"},
                                                               {"3033_action_sit_from", "1|-1"},
                                                               {"3034_action_sleep_to", "3035|-1"},
                                                               {"3036_action_sleep_from", "1|-1"}};
        for (const auto& [to, loop] : settles) {
            int32_t last = 0;
            for (const SampleActionAnimation& action : SampleActionAnimations())
                last = std::string(action.name) == to ? action.frames - 1 : last;
            const std::string name = (set == 0 ? "" : std::to_string(set)) + to;
            pack.files.push_back({name + ".script", WriteAnimationScript({{"2", loop, std::to_string(last)}})});
        }
        const std::string death = (set == 0 ? "" : std::to_string(set)) + "2621_combat_death1_left";
        pack.files.push_back({death + ".anim", WriteAnimationFile(DeathAnimation(20)).bytes});
        // The unarmed swings of both arms in the five directions.
        const std::string prefix = set == 0 ? "" : std::to_string(set);
        const char* const directions[] = {"up", "down", "left", "right", "mid"};
        for (int32_t arm = 0; arm < 2; ++arm) {
            for (int32_t d = 0; d < 5; ++d) {
                const std::string name = prefix + std::to_string(5001 + 10 * arm + d) + "_combat_unarmed1_" +
                                         (arm == 0 ? "larm_" : "rarm_") + directions[d];
                pack.files.push_back({name + ".anim", WriteAnimationFile(ArmAnimation(arm == 0, arm == 1, 1.6f, 20)).bytes});
            }
        }
        const std::string wave = (set == 0 ? "" : std::to_string(set)) + "4001_emote_wave";
        pack.files.push_back({wave + ".anim", WriteAnimationFile(WaveAnimation(60)).bytes});
    }
    return pack;
}
