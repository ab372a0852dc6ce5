// An effect as our tooling describes it before it is written as a binary
// effect file: parameters with their types, semantics, annotations and
// default values, samplers with their states, and techniques whose passes
// assign states and carry vertex and pixel shaders in assembly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Parameter types and classes as the binary effect format numbers them.
enum class FxType : uint32_t {
    Void = 0,
    Bool = 1,
    Int = 2,
    Float = 3,
    String = 4,
    Texture = 5,
    Texture1D = 6,
    Texture2D = 7,
    Texture3D = 8,
    TextureCube = 9,
    Sampler = 10,
    Sampler1D = 11,
    Sampler2D = 12,
    Sampler3D = 13,
    SamplerCube = 14,
    PixelShader = 15,
    VertexShader = 16,
};

enum class FxClass : uint32_t {
    Scalar = 0,
    Vector = 1,
    MatrixRows = 2,
    MatrixColumns = 3,
    Object = 4,
    Struct = 5,
};

// State operations of the format, by their number in its state table.
namespace FxOp {
constexpr uint32_t ZEnable = 0x00;
constexpr uint32_t FillMode = 0x01;
constexpr uint32_t ZWriteEnable = 0x03;
constexpr uint32_t AlphaTestEnable = 0x04;
constexpr uint32_t SrcBlend = 0x06;
constexpr uint32_t DestBlend = 0x07;
constexpr uint32_t CullMode = 0x08;
constexpr uint32_t ZFunc = 0x09;
constexpr uint32_t AlphaRef = 0x0A;
constexpr uint32_t AlphaFunc = 0x0B;
constexpr uint32_t AlphaBlendEnable = 0x0D;
constexpr uint32_t FogEnable = 0x0E;
constexpr uint32_t Lighting = 0x31;
constexpr uint32_t ColorWriteEnable = 0x59;
constexpr uint32_t VertexShader = 0x92;
constexpr uint32_t PixelShader = 0x93;
constexpr uint32_t Texture = 0xA4;
constexpr uint32_t AddressU = 0xA5;
constexpr uint32_t AddressV = 0xA6;
constexpr uint32_t AddressW = 0xA7;
constexpr uint32_t MagFilter = 0xA9;
constexpr uint32_t MinFilter = 0xAA;
constexpr uint32_t MipFilter = 0xAB;
constexpr uint32_t MaxAnisotropy = 0xAE;
} // namespace FxOp

// One state assignment: a constant, a reference to a parameter of the
// effect by name ("CullMode = (cullMode)", "Texture = <tex>"), or a shader.
struct FxState {
    enum class Kind { Int, Float, Parameter, Shader };
    uint32_t operation = 0;
    uint32_t index = 0;
    Kind kind = Kind::Int;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string parameter;
    // Shaders: the assembly and which parameter each constant register
    // (c#, b#, i#) or sampler (s#) stands for.
    std::string assembly;
    std::vector<std::pair<std::string, uint32_t>> bindings;
};

struct FxAnnotation {
    std::string name;
    FxType type = FxType::Float; // Float, Int, Bool or String
    float floatValue = 0.0f;
    int32_t intValue = 0;
    std::string text;
};

struct FxParameter {
    std::string name;
    std::string semantic;
    FxType type = FxType::Float;
    FxClass cls = FxClass::Scalar;
    uint32_t rows = 1;
    uint32_t columns = 1;
    uint32_t elements = 0; // 0: not an array
    bool shared = false;   // shared through the effect pool
    // Default value of numeric parameters, 4 bytes a component; zeros when
    // shorter than the parameter.
    std::vector<float> floats;
    std::vector<FxAnnotation> annotations;
    std::vector<FxState> samplerStates; // samplers only
};

struct FxPass {
    std::string name;
    std::vector<FxAnnotation> annotations;
    std::vector<FxState> states;
};

struct FxTechnique {
    std::string name;
    std::vector<FxAnnotation> annotations;
    std::vector<FxPass> passes;
};

struct FxEffect {
    std::vector<FxParameter> parameters;
    std::vector<FxTechnique> techniques;
};

// Building blocks.
FxParameter FxFloat(const std::string& name, float value = 0.0f);
FxParameter FxVector(const std::string& name, uint32_t columns, std::vector<float> value = {});
FxParameter FxVectorArray(const std::string& name, uint32_t columns, uint32_t elements);
// A float4x4 set with SetMatrix: row-major, one register a row, so a shader
// transforms a row vector v by v.x * c[n] + v.y * c[n+1] + v.z * c[n+2] +
// v.w * c[n+3] (mul, then three mad). The library's effects accept a
// matrix set only on row-major parameters.
FxParameter FxMatrix(const std::string& name, const std::string& semantic = std::string());
FxParameter FxInt(const std::string& name, int32_t value = 0);
FxParameter FxTextureParameter(const std::string& name);
FxParameter FxSampler2D(const std::string& name, const std::string& texture,
                        std::vector<FxState> states = {});

FxState FxSetInt(uint32_t operation, int32_t value, uint32_t index = 0);
FxState FxSetFloat(uint32_t operation, float value, uint32_t index = 0);
FxState FxSetFromParameter(uint32_t operation, const std::string& parameter, uint32_t index = 0);
FxState FxShader(bool vertex, const std::string& assembly,
                 std::vector<std::pair<std::string, uint32_t>> bindings = {});
