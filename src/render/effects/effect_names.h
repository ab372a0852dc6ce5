// The effect name table: the fixed techniques and parameters whose handles
// every registered effect resolves, addressed by index; and the standard
// semantics the parameter setters fill from the device state.
#pragma once

#include <cstdint>

constexpr int32_t EffectNameCount = 212;
constexpr int32_t EffectTechniqueCount = 33; // indices 0..32 are techniques
constexpr int32_t EffectSemanticCount = 25;
constexpr int32_t EffectLightCount = 8;
constexpr int32_t EffectLightSemanticCount = 16;
constexpr int32_t EffectMaterialSemanticCount = 5;

struct DXEffectName {
    const char* name;
    bool bySemantic; // parameters looked up by semantic, not by name
};

// Indices the client uses by name.
namespace EffectName {
constexpr int32_t ColorFill = 0;
constexpr int32_t Hidden = 3;
constexpr int32_t Depth = 4;
constexpr int32_t ShadowGenerate = 5;
constexpr int32_t Textured = 9;
constexpr int32_t Wireframe = 10;
constexpr int32_t Snow = 12;
constexpr int32_t FillColor = 33;
constexpr int32_t PartIndex = 34;
constexpr int32_t WorldArray = 39;
constexpr int32_t Tex = 44;
constexpr int32_t Tex0 = 45;
constexpr int32_t Tex1 = 46;
constexpr int32_t Tex2 = 47;
constexpr int32_t Mask = 48;
constexpr int32_t Tint = 49;
constexpr int32_t TweenFactor = 120;
constexpr int32_t WorldViewProjection = 173;
} // namespace EffectName

extern const DXEffectName EffectNameTable[EffectNameCount];

// MaterialAmbient .. FarPlane, in lookup order.
extern const char* const EffectSemanticNames[EffectSemanticCount];
// Indices into EffectSemanticNames.
namespace EffectSemantic {
constexpr int32_t MaterialAmbient = 0;
constexpr int32_t MaterialDiffuse = 1;
constexpr int32_t MaterialEmissive = 2;
constexpr int32_t MaterialSpecular = 3;
constexpr int32_t MaterialPower = 4;
constexpr int32_t Projection = 5;  // then Inverse, InverseTranspose
constexpr int32_t View = 8;
constexpr int32_t ViewProjection = 11;
constexpr int32_t World = 14;
constexpr int32_t WorldView = 17;
constexpr int32_t WorldViewProjection = 20;
constexpr int32_t Eye = 23;
constexpr int32_t FarPlane = 24;
} // namespace EffectSemantic

// "Light%uDiffuse" .. "Light%uPhi".
extern const char* const EffectLightSemanticPatterns[EffectLightSemanticCount];
namespace EffectLightSemantic {
constexpr int32_t Diffuse = 0;
constexpr int32_t Specular = 1;
constexpr int32_t Ambient = 2;
constexpr int32_t Position = 3;
constexpr int32_t Direction = 4;
constexpr int32_t PositionWorld = 5;
constexpr int32_t DirectionWorld = 6;
constexpr int32_t PositionView = 7;
constexpr int32_t DirectionView = 8;
constexpr int32_t Range = 9; // Range .. Phi are floats, in D3DLIGHT9 order
constexpr int32_t Phi = 15;
} // namespace EffectLightSemantic
