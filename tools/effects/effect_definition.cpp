/*
 * Builds the parameters and state assignments from which effect definitions are put together. Each
 * helper starts from a default object and sets only what differs, so a parameter is a single float
 * scalar unless the helper says otherwise. States name their parameters by text and nothing is
 * looked up here, so a misspelt name passes through these helpers unnoticed.
 */
#include "effects/effect_definition.h"

#include <utility>

FxParameter FxFloat(const std::string& name, float value)
{
    FxParameter p;
    p.name = name;
    p.floats = {value};
    return p;
}

FxParameter FxVector(const std::string& name, uint32_t columns, std::vector<float> value)
{
    FxParameter p;
    p.name = name;
    p.cls = FxClass::Vector;
    p.columns = columns;
    p.floats = std::move(value);
    return p;
}

FxParameter FxVectorArray(const std::string& name, uint32_t columns, uint32_t elements)
{
    // The default value stays empty, which stands for zeros in each element.
    FxParameter p = FxVector(name, columns);
    p.elements = elements;
    return p;
}

FxParameter FxMatrix(const std::string& name, const std::string& semantic)
{
    FxParameter p;
    p.name = name;
    p.semantic = semantic;
    p.cls = FxClass::MatrixRows;
    p.rows = 4;
    p.columns = 4;
    // The default is the identity matrix, so an effect whose matrix is never set leaves positions
    // unchanged.
    p.floats = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return p;
}

FxParameter FxInt(const std::string& name, int32_t value)
{
    FxParameter p;
    p.name = name;
    p.type = FxType::Int;
    // Defaults share one float list whatever the type, so integers are exact only up to 16777216
    // in magnitude.
    p.floats = {static_cast<float>(value)};
    return p;
}

FxParameter FxTextureParameter(const std::string& name)
{
    FxParameter p;
    p.name = name;
    p.type = FxType::Texture;
    p.cls = FxClass::Object;
    return p;
}

FxParameter FxSampler2D(const std::string& name, const std::string& texture, std::vector<FxState> states)
{
    FxParameter p;
    p.name = name;
    p.type = FxType::Sampler2D;
    p.cls = FxClass::Object;
    // The texture assignment goes in first and the caller's states follow in their given order.
    p.samplerStates.push_back(FxSetFromParameter(FxOp::Texture, texture));
    for (FxState& s : states)
        p.samplerStates.push_back(std::move(s));
    return p;
}

FxState FxSetInt(uint32_t operation, int32_t value, uint32_t index)
{
    FxState s;
    s.operation = operation;
    s.index = index;
    s.kind = FxState::Kind::Int;
    s.intValue = value;
    return s;
}

FxState FxSetFloat(uint32_t operation, float value, uint32_t index)
{
    FxState s;
    s.operation = operation;
    s.index = index;
    s.kind = FxState::Kind::Float;
    s.floatValue = value;
    return s;
}

FxState FxSetFromParameter(uint32_t operation, const std::string& parameter, uint32_t index)
{
    FxState s;
    s.operation = operation;
    s.index = index;
    s.kind = FxState::Kind::Parameter;
    s.parameter = parameter;
    return s;
}

FxState FxShader(bool vertex, const std::string& assembly,
                 std::vector<std::pair<std::string, uint32_t>> bindings)
{
    FxState s;
    // The flag picks the state that receives the shader; its index stays 0.
    s.operation = vertex ? FxOp::VertexShader : FxOp::PixelShader;
    s.kind = FxState::Kind::Shader;
    s.assembly = assembly;
    s.bindings = std::move(bindings);
    return s;
}
