// The post-process chain: passes over the scene's colour target, each bound
// by pointer to the values it reads every frame.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct IDirect3DDevice9;

// A named pass parameter and the world value it reads: one float or a
// four-float vector.
struct PostProcessParameter {
    enum Type : int32_t { Float = 0, Vector = 1 };
    Type type = Float;
    std::string name;
    const float* value = nullptr;
};

// One pass: its name, its input nodes in order, its parameters and the byte
// that switches it on (null: always on).
struct PostProcessPass {
    std::string name;
    std::vector<int32_t> inputs;
    std::vector<PostProcessParameter> parameters;
    const uint8_t* enable = nullptr;
};

class PostProcessChain {
public:
    // Input nodes that are not passes: the scene's colour target and its depth.
    static constexpr int32_t SceneColour = -1;
    static constexpr int32_t SceneDepth = -2;
    static constexpr int32_t NoPass = -3;

    explicit PostProcessChain(IDirect3DDevice9* device_) : device(device_) {}
    ~PostProcessChain() { Release(); }
    PostProcessChain(const PostProcessChain&) = delete;
    PostProcessChain& operator=(const PostProcessChain&) = delete;

    // Appends a pass reading the given nodes (earlier passes or the inputs
    // above); its node, or NoPass when an input is not such a node.
    int32_t AddPass(const char* name, std::initializer_list<int32_t> inputs);
    // Bind a parameter or the enable switch of a pass; false for no such pass.
    bool BindFloat(int32_t pass, const char* name, const float* value);
    bool BindVector(int32_t pass, const char* name, const float* value);
    bool BindEnable(int32_t pass, const uint8_t* flag);
    // The pass whose result is the chain's output; false for no such pass.
    bool SetOutput(int32_t pass);

    const std::vector<PostProcessPass>& Passes() const { return m_passes; }
    int32_t Output() const { return m_output; }

    // Frees the passes; the chain is empty afterwards.
    void Release();

    IDirect3DDevice9* device;

private:
    bool IsPass(int32_t node) const { return node >= 0 && node < static_cast<int32_t>(m_passes.size()); }
    bool Bind(int32_t pass, PostProcessParameter::Type type, const char* name, const float* value);

    std::vector<PostProcessPass> m_passes;
    int32_t m_output = NoPass;
};
