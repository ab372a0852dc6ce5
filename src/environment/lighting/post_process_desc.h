// The post-process graph as a tree of descriptions: named passes over input
// leaves, each pass with the world values its parameters read by pointer
// and the byte that switches it on. Plain values: building a pass copies
// its inputs, so a sub-tree used twice is present twice (the runtime graph
// shares equal sub-trees again).
#pragma once

#include "environment/lighting/post_process_device.h"

#include <cstdint>
#include <string>
#include <vector>

struct PostProcessParameter {
    enum Type : int32_t { Float = 0, Vector = 1 };
    Type type = Float;
    std::string name;
    const float* value = nullptr; // one float or four
};

struct PostProcessDesc {
    std::string name;                     // empty for an input leaf
    PostProcessTexture* texture = nullptr; // leaves only
    std::vector<PostProcessDesc> inputs;
    std::vector<PostProcessParameter> parameters;
    // When set and its byte is 0 the pass is bypassed.
    const uint8_t* enable = nullptr;
};

PostProcessDesc PostProcessLeaf(PostProcessTexture* texture);
PostProcessDesc PostProcessPass(const char* name, const PostProcessDesc& a);
PostProcessDesc PostProcessPass(const char* name, const PostProcessDesc& a, const PostProcessDesc& b);
// "PP_DofCombine4" over the blurred image, the sharp image and the depth.
PostProcessDesc PostProcessDofCombine(const PostProcessDesc& a, const PostProcessDesc& b, const PostProcessDesc& c);
PostProcessDesc WithFloat(PostProcessDesc desc, const char* name, const float* value);
PostProcessDesc WithVector(PostProcessDesc desc, const char* name, const float* value);
PostProcessDesc WithEnable(PostProcessDesc desc, const uint8_t* flag);

// The world's values the passes read (changed by the console and the scene
// render without a rebuild).
struct PostProcessSettings {
    float bloomScale = 0.0f;
    float luminance = 0.0f;
    float lerpFactor = 1.0f;
    float focalPlane[4] = {0.0f, 0.0f, 0.001f, 0.0f};
    float redTransform[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    float greenTransform[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    float blueTransform[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    uint8_t nightVision = 0;
    float nightFocalPlane[4] = {};
    float maxDepth = 300.0f;
};

// The world's graph over the scene copy and the scene depth: night vision,
// then depth of field and bloom when their options are on, then the
// accumulation and the colour transform (the root).
PostProcessDesc WorldPostProcessGraph(const PostProcessSettings& settings, bool depthOfField, bool bloom,
                                      PostProcessTexture* sceneCopy, PostProcessTexture* sceneDepth);

// The values the scene render writes before each run: lerp factor 1; the
// focal plane's x and y from the projection's depth terms (scale, bias),
// copied whole into the night-vision plane while night vision is on, then
// its z = focus; the colour transform rows' first three components.
void SetFramePostProcessValues(PostProcessSettings& settings, float depthScale, float depthBias, float focus,
                               const float rows[3][3]);
