// Shader assembly the effect definitions share.
#pragma once

#include <cstdint>
#include <string>

// Vertex shader code taking the row vector `point` through the matrix in
// registers c<first> .. c<first + 3> into `destination`: mul, then three
// mad, summed in `temp`.
std::string TransformCode(const std::string& destination, const std::string& temp, const std::string& point,
                          uint32_t first);

// Pixel shader code reading textures s0 .. s<count - 1> at t0.xy into
// r0 .. r<count - 1>, declarations first.
std::string SampleAtT0Code(uint32_t count);

// Pixel shader code reading s0 at t0.xy + c<offset> into r1 (r0.xy the
// place).
std::string OffsetTapCode(uint32_t offset);

// Pixel shader writing z / w, taken from t<texcoord>.xy, as the colour.
std::string DepthColourShader(uint32_t texcoord);

// Pixel shader: s0 at t0 as it is.
inline constexpr const char* kCopyPixelShader = R"(
    ps_2_0
    dcl t0.xy
    dcl_2d s0
    texld r0, t0, s0
    mov oC0, r0
)";

// Pixel shader: the colour c0.
inline constexpr const char* kFillPixelShader = R"(
    ps_2_0
    mov oC0, c0
)";

// Pixel shader: s0 at t0 with its alpha times the vertex colour's (v0).
inline constexpr const char* kFadedTexturePixelShader = R"(
    ps_2_0
    dcl v0
    dcl t0.xy
    dcl_2d s0
    texld r0, t0, s0
    mul r0.w, r0.w, v0.w
    mov oC0, r0
)";
