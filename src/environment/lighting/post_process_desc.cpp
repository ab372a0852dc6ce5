/*
 * Builds the post-process graph as plain value trees and fills in the values its passes read. The
 * small builders make leaves and passes and attach parameters or an enable byte, and
 * WorldPostProcessGraph chains them from the scene textures up to the root. Trees hold pointers
 * into the settings rather than copies, so SetFramePostProcessValues changes what an existing
 * graph draws without building it again.
 */
#include "environment/lighting/post_process_desc.h"

#include <utility>

// The name stays empty, which is how the chain tells a leaf from a pass when it makes nodes.
PostProcessDesc PostProcessLeaf(PostProcessTexture* texture)
{
    PostProcessDesc leaf;
    leaf.texture = texture;
    return leaf;
}

PostProcessDesc PostProcessPass(const char* name, const PostProcessDesc& a)
{
    PostProcessDesc pass;
    pass.name = name;
    pass.inputs.push_back(a);
    return pass;
}

PostProcessDesc PostProcessPass(const char* name, const PostProcessDesc& a, const PostProcessDesc& b)
{
    PostProcessDesc pass = PostProcessPass(name, a);
    pass.inputs.push_back(b);
    return pass;
}

// Input order is part of the contract, since the chain binds inputs by position to g_txArg0,
// g_txArg1 and g_txArg2.
PostProcessDesc PostProcessDofCombine(const PostProcessDesc& a, const PostProcessDesc& b, const PostProcessDesc& c)
{
    PostProcessDesc pass = PostProcessPass("PP_DofCombine4", a, b);
    pass.inputs.push_back(c);
    return pass;
}

namespace {

// Stores the pointer, not the number behind it, so the value must outlive every graph and chain
// made from the description. A vector needs four floats behind its pointer.
PostProcessDesc WithParameter(PostProcessDesc desc, PostProcessParameter::Type type, const char* name,
                              const float* value)
{
    PostProcessParameter parameter;
    parameter.type = type;
    parameter.name = name;
    parameter.value = value;
    desc.parameters.push_back(std::move(parameter));
    return desc;
}

} // namespace

PostProcessDesc WithFloat(PostProcessDesc desc, const char* name, const float* value)
{
    return WithParameter(std::move(desc), PostProcessParameter::Float, name, value);
}

PostProcessDesc WithVector(PostProcessDesc desc, const char* name, const float* value)
{
    return WithParameter(std::move(desc), PostProcessParameter::Vector, name, value);
}

PostProcessDesc WithEnable(PostProcessDesc desc, const uint8_t* flag)
{
    desc.enable = flag;
    return desc;
}

// The settings must stay at the same address while the graph is in use. Each stage copies n into
// its inputs, so with both options on the night-vision pass appears four times in the tree, and
// the chain merges the copies.
PostProcessDesc WorldPostProcessGraph(const PostProcessSettings& s, bool depthOfField, bool bloom,
                                      PostProcessTexture* sceneCopy, PostProcessTexture* sceneDepth)
{
    const PostProcessDesc scene = PostProcessLeaf(sceneCopy);
    const PostProcessDesc depth = PostProcessLeaf(sceneDepth);

    // The scene has to be the first input, because a bypassed pass is replaced by its first input.
    PostProcessDesc n = PostProcessPass("PP_NightVision", scene, depth);
    n = WithVector(std::move(n), "FocalPlane", s.nightFocalPlane);
    n = WithFloat(std::move(n), "MaxDepth", &s.maxDepth);
    n = WithEnable(std::move(n), &s.nightVision);

    if (depthOfField) {
        const PostProcessDesc blurred = PostProcessPass(
            "PP_ColorGBlurV", PostProcessPass("PP_ColorGBlurH", PostProcessPass("PP_ColorDownFilter4", n)));
        // Takes n both blurred and sharp, then replaces it, so bloom and everything after work on
        // the combined image.
        n = WithVector(PostProcessDofCombine(blurred, n, depth), "FocalPlane", s.focalPlane);
    }
    if (bloom) {
        PostProcessDesc b = WithFloat(PostProcessPass("PP_ColorBrightPass", n), "Luminance", &s.luminance);
        b = PostProcessPass("PP_ColorDownFilter4", b);
        b = PostProcessPass("PP_ColorDownFilter4", b);
        b = WithFloat(PostProcessPass("PP_ColorBloomH", b), "BloomScale", &s.bloomScale);
        b = WithFloat(PostProcessPass("PP_ColorBloomV", b), "BloomScale", &s.bloomScale);
        b = PostProcessPass("PP_ColorUpFilter4", b);
        n = PostProcessPass("PP_ColorCombine4", b, n);
    }
    const PostProcessDesc accumulated =
        WithFloat(PostProcessPass("PP_ColorAccumulate", n), "g_fLerpFactor", &s.lerpFactor);
    PostProcessDesc root = PostProcessPass("PP_ColorTransform", accumulated);
    root = WithVector(std::move(root), "RTransform", s.redTransform);
    root = WithVector(std::move(root), "GTransform", s.greenTransform);
    return WithVector(std::move(root), "BTransform", s.blueTransform);
}

void SetFramePostProcessValues(PostProcessSettings& s, float depthScale, float depthBias, float focus,
                               const float rows[3][3])
{
    s.lerpFactor = 1.0f;
    s.focalPlane[0] = depthScale;
    s.focalPlane[1] = depthBias;
    if (s.nightVision != 0) {
        // The copy runs before z is written below, so the night plane gets the z of the previous
        // call, or 0.001 on the first call with default settings. While night vision is off it
        // keeps its last values.
        for (int i = 0; i < 4; ++i)
            s.nightFocalPlane[i] = s.focalPlane[i];
    }
    s.focalPlane[2] = focus;
    float* const transforms[3] = {s.redTransform, s.greenTransform, s.blueTransform};
    for (int r = 0; r < 3; ++r) {
        // The fourth component of each row is left as it was, 0 by default.
        for (int c = 0; c < 3; ++c)
            transforms[r][c] = rows[r][c];
    }
}
