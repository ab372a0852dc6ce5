// Our assembler for the shader assembly our effects are written in: vs_2_0,
// ps_2_0, vs_3_0 and ps_3_0, the instructions and registers those effects
// use. Produces the shader token stream (version token, instructions, end
// token) that the device takes; no constant table.
//
// Syntax: one instruction a line; "//" and ";" start comments; the first
// instruction is the version ("vs_2_0"). Destinations take a write mask
// (".xy"), sources a swizzle (".zyxw", ".x" replicates) and a leading "-";
// constants can be addressed relative to a0.x in vertex shaders
// ("c[a0.x + 8]"). Modifiers: "_sat", "_pp". Declarations: "dcl_position v0",
// "dcl_texcoord1 v2", "dcl t0.xy", "dcl_2d s0", "dcl_cube s1"; "def c4, 1, 0, 0.5, 2".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AssembledShader {
    std::vector<uint32_t> tokens;
    bool vertex = false;
    uint32_t major = 0;
    uint32_t minor = 0;
};

// False with error set to "line N: ..." when the text is not understood.
bool AssembleShader(const std::string& text, AssembledShader& out, std::string& error);
