/*
 * Records an ordered list of passes, each identified by its index, with pointers to the values it
 * reads. Passes are added first, since binding and choosing the output accept only the index of an
 * existing pass.
 */
#include "environment/post_process_chain.h"

#include <utility>

int32_t PostProcessChain::AddPass(const char* name, std::initializer_list<int32_t> inputs)
{
    if (name == nullptr)
        return NoPass;
    // Inputs are checked before the new pass is appended, so a pass can read only earlier ones and
    // the chain has no cycles. On an empty chain an input of 0 is refused; after one pass it is
    // accepted.
    for (int32_t input : inputs) {
        if (input != SceneColour && input != SceneDepth && !IsPass(input))
            return NoPass;
    }
    PostProcessPass pass;
    pass.name = name;
    pass.inputs.assign(inputs.begin(), inputs.end());
    m_passes.push_back(std::move(pass));
    return static_cast<int32_t>(m_passes.size()) - 1;
}

bool PostProcessChain::Bind(int32_t pass, PostProcessParameter::Type type, const char* name, const float* value)
{
    if (!IsPass(pass) || name == nullptr || value == nullptr)
        return false;
    PostProcessParameter parameter;
    parameter.type = type;
    parameter.name = name;
    // The address is stored, not the number, so the value must stay alive as long as the chain may
    // read it: one float for Float, four for Vector.
    parameter.value = value;
    m_passes[pass].parameters.push_back(std::move(parameter));
    return true;
}

bool PostProcessChain::BindFloat(int32_t pass, const char* name, const float* value)
{
    return Bind(pass, PostProcessParameter::Float, name, value);
}

bool PostProcessChain::BindVector(int32_t pass, const char* name, const float* value)
{
    return Bind(pass, PostProcessParameter::Vector, name, value);
}

bool PostProcessChain::BindEnable(int32_t pass, const uint8_t* flag)
{
    if (!IsPass(pass))
        return false;
    // A null flag is accepted and leaves the pass always on.
    m_passes[pass].enable = flag;
    return true;
}

bool PostProcessChain::SetOutput(int32_t pass)
{
    if (!IsPass(pass))
        return false;
    m_output = pass;
    return true;
}

void PostProcessChain::Release()
{
    // Pass numbers handed out earlier are invalid from here on, and the output is reset with them.
    // The device pointer is kept.
    m_passes.clear();
    m_output = NoPass;
}
