// What the post-process graph asks of the device and of its pass effects.
// The client implements both on Direct3D 9 (post_process_device_win32.cpp);
// textures and quads are opaque to the graph. Main thread, except target
// creation, which the device side does under the device lock.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A texture (render target or input) and a screen quad's vertex buffer.
struct PostProcessTexture;
struct PostProcessQuad;

// One opened pass effect: technique "PostProcess", its annotations and its
// parameters by name.
class PostProcessEffect {
public:
    virtual ~PostProcessEffect() = default;

    virtual bool HasParameter(const char* name) const = 0;
    // A float or bool annotation of the technique "PostProcess"; false when
    // it has none of that name.
    virtual bool TechniqueFloat(const char* annotation, float& value) const = 0;
    virtual bool TechniqueBool(const char* annotation, bool& value) const = 0;
    // Every parameter with a string annotation "ConvertPixelsToTexels": the
    // parameter and the parameter the annotation names.
    virtual std::vector<std::pair<std::string, std::string>> PixelKernels() const = 0;
    // A parameter's size in bytes (0 when missing) and its values as
    // four-float vectors.
    virtual uint32_t ParameterBytes(const char* name) const = 0;
    virtual bool GetVectors(const char* name, float (*out)[4], uint32_t count) = 0;
    virtual bool SetVectors(const char* name, const float (*values)[4], uint32_t count) = 0;

    virtual void SetTexture(const char* name, PostProcessTexture* texture) = 0;
    virtual void SetFloat(const char* name, float value) = 0;
    virtual void SetVector(const char* name, const float value[4]) = 0;
    // Begin with flags 0: the number of passes.
    virtual uint32_t Begin() = 0;
    virtual void BeginPass(uint32_t pass) = 0;
    virtual void EndPass() = 0;
    virtual void End() = 0;
};

class PostProcessDevice {
public:
    virtual ~PostProcessDevice() = default;

    // name + ".fx" through the shared effect registry, no pool, no macros:
    // the same file gives the same effect. One reference a call; null when
    // it cannot be opened.
    virtual PostProcessEffect* OpenEffect(const char* name) = 0;
    virtual void ReleaseEffect(PostProcessEffect* effect) = 0;

    // Size of render target 0; false without one.
    virtual bool TargetSize(uint32_t& width, uint32_t& height) = 0;
    // A w x h A8R8G8B8 render target, one level, default pool, made under
    // the device lock; null on failure.
    virtual PostProcessTexture* CreateTarget(uint32_t width, uint32_t height) = 0;
    virtual void AddReference(PostProcessTexture* texture) = 0;
    virtual void Release(PostProcessTexture* texture) = 0;
    // The managed 96-byte XYZRHW | TEX1 triangle strip over w x h pixels.
    virtual PostProcessQuad* CreateQuad(uint32_t width, uint32_t height) = 0;
    virtual void AddReference(PostProcessQuad* quad) = 0;
    virtual void Release(PostProcessQuad* quad) = 0;

    // StretchRect of render target 0 onto the texture, whole surfaces, no
    // filter.
    virtual void CopyFrame(PostProcessTexture* texture) = 0;
    // Render target 0 saved and level 0 of the texture set; PopTarget puts
    // the saved one back.
    virtual void PushTarget(PostProcessTexture* texture) = 0;
    virtual void PopTarget() = 0;
    virtual void ClearTarget() = 0; // colour 0, D3DCLEAR_TARGET

    // The run's states: depth-stencil surface saved and unset,
    // multisampling saved; culling, blending, alpha test, z and depth
    // writes and multisampling off; the quad's FVF. EndRun puts z, depth
    // writes, multisampling, blending, alpha test and counter-clockwise
    // culling back with the depth-stencil surface.
    virtual void BeginRun() = 0;
    virtual void EndRun() = 0;
    // Before each node: blending and alpha test off, clockwise culling.
    virtual void NodeStates() = 0;
    // Stream 0 = the quad, stride 24; DrawPrimitive(triangle strip, 0, 2).
    virtual void SetQuad(PostProcessQuad* quad) = 0;
    virtual void DrawQuad() = 0;
};
