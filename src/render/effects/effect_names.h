// The effect name table: the fixed techniques and parameters whose handles
// every registered effect resolves, addressed by index; and the standard
// semantics the parameter setters fill from the device state.
#pragma once

#include <cstdint>

// Length of EffectNameTable and the number of handles ResolveHandles fills in each record, so
// table, count and indices must change together.
constexpr int32_t EffectNameCount = 212;
// ResolveHandles looks up entries below this as techniques and the rest as parameters, and
// SelectTechniqueForAll refuses any index from 33 up. A new technique therefore has to go below
// this border and shifts every parameter index after it.
constexpr int32_t EffectTechniqueCount = 33; // indices 0..32 are techniques
// Made up of 5 material values, 6 matrices with 3 forms each, the eye and the far plane: 5 + 18 +
// 2 = 25.
constexpr int32_t EffectSemanticCount = 25;
// Lights are probed as 0 to 7, and the same number is the device light index that SetLightPart
// reads.
constexpr int32_t EffectLightCount = 8;
// Nine vector semantics, 0 to 8, followed by seven floats, 9 to 15.
constexpr int32_t EffectLightSemanticCount = 16;
// The material semantics must stay the first five, because SetMaterialPart tests the handles from
// index 0 up to this count.
constexpr int32_t EffectMaterialSemanticCount = 5;

// The position in the table is the entry's identity, as no index is stored in it. For techniques
// bySemantic is not looked at.
struct DXEffectName {
    const char* name;
    bool bySemantic; // parameters looked up by semantic, not by name
};

// Indices the client uses by name.
namespace EffectName {
// Indices from here to StarSprites are techniques and may be given to SelectTechniqueForAll.
constexpr int32_t ColorFill = 0;
constexpr int32_t Hidden = 3;
constexpr int32_t Depth = 4;
constexpr int32_t ShadowGenerate = 5;
constexpr int32_t CreateDensity = 6;
constexpr int32_t CreateHeight = 7;
constexpr int32_t RayTraceDensity = 8;
constexpr int32_t Textured = 9;
constexpr int32_t Wireframe = 10;
constexpr int32_t Snow = 12;
constexpr int32_t MaskTechnique = 15;
constexpr int32_t CalcVisibility = 16;
constexpr int32_t HaloTechnique = 17;
constexpr int32_t RenderSun = 18;
constexpr int32_t RenderMoon = 19;
constexpr int32_t FlowSimulation = 22;
constexpr int32_t WaterNormals = 23;
constexpr int32_t RenderPoints = 24;
constexpr int32_t Lit = 25;
constexpr int32_t UnderwaterPlane = 26;
constexpr int32_t SkyWithStars = 30;
constexpr int32_t Sky = 31;
constexpr int32_t StarSprites = 32;
// First of the parameters: 33 equals EffectTechniqueCount, so handles from here on are parameter
// handles.
constexpr int32_t FillColor = 33;
constexpr int32_t PartIndex = 34;
constexpr int32_t Brightness = 35;
constexpr int32_t HiddenBackBuffer = 36;
// The parameter; Hidden at 3 is the technique. Their handles are not interchangeable.
constexpr int32_t HiddenParameter = 37;
constexpr int32_t HiddenUseRefraction = 38;
constexpr int32_t WorldArray = 39;
constexpr int32_t NoiseTex = 40;
constexpr int32_t CloudsTexture = 41;
constexpr int32_t LightMap1 = 42;
constexpr int32_t HeightTex = 43;
constexpr int32_t Tex = 44;
constexpr int32_t Tex0 = 45;
constexpr int32_t Tex1 = 46;
constexpr int32_t Tex2 = 47;
// The parameter, as against MaskTechnique at 15.
constexpr int32_t Mask = 48;
constexpr int32_t Tint = 49;
constexpr int32_t Density = 51;
constexpr int32_t Facing = 55;
constexpr int32_t Offset = 56;
constexpr int32_t RtDy = 58;
constexpr int32_t ShadePower = 59;
constexpr int32_t SkyTime = 62;
constexpr int32_t SunDir = 63;
constexpr int32_t AbsolutePatchPosition = 73;
constexpr int32_t DeepWaterColor = 81;
constexpr int32_t PointScale = 83;
constexpr int32_t SunColor = 84;
constexpr int32_t MoonPhase = 85;
constexpr int32_t HeightsShift0 = 87;
constexpr int32_t HeightsShift1 = 88;
// The four take 89 to 92, which is why the next constant is 93.
constexpr int32_t SimulationDeltaX0Y1 = 89; // then x2y1, x1y0, x1y2
constexpr int32_t SimulationPositionWeighting = 93;
constexpr int32_t SimulationWaveSpeedSquared = 94;
constexpr int32_t SimulationHalfDeltaTimeSquared = 95;
constexpr int32_t HeightTexelSize = 96;
constexpr int32_t Points = 97;
constexpr int32_t Eye = 98;
constexpr int32_t TextureOffset = 99;
constexpr int32_t LocalCoords = 100;
// The parameter, as against the technique Depth at 4.
constexpr int32_t DepthParameter = 101;
constexpr int32_t Shift = 102;
constexpr int32_t Direction = 103;
constexpr int32_t Particles = 104;
constexpr int32_t LightPositions = 105;
constexpr int32_t LightColors = 106;
constexpr int32_t Fog = 107;
constexpr int32_t DensityOffset = 108;
constexpr int32_t RayOffsets = 109;
constexpr int32_t CloudOffset = 110;
constexpr int32_t LmOffset = 111;
constexpr int32_t AmbientLight = 112;
constexpr int32_t DiffuseLight = 113;
constexpr int32_t ViewPort = 114;
constexpr int32_t Positions = 115;
constexpr int32_t Colors = 116;
constexpr int32_t TweenFactor = 120;
// The tree effects' values.
constexpr int32_t WindDir = 126; // then the other six wind vectors in TreeWindVector order
// From here on the constants no longer follow numeric order; look through the whole list before
// taking a number as free.
constexpr int32_t MaterialTransmission = 123;
constexpr int32_t MaterialExtras = 124;
constexpr int32_t LodProfile = 125;
// Follows the seven wind vectors, which take 126 to 132.
constexpr int32_t TreePosAndScale = 133;
constexpr int32_t TreeRotation = 134;
constexpr int32_t LightDir = 135;
constexpr int32_t CameraAngles = 140;
constexpr int32_t CameraPosition = 141;
constexpr int32_t CameraDirection = 142;
constexpr int32_t LodRefPoint = 143;
constexpr int32_t BillboardTangents = 144;
constexpr int32_t SectorShift = 145;
constexpr int32_t CameraAzimuthTrig = 146;
constexpr int32_t BillboardTexCoords = 147;
constexpr int32_t Material = 156;
constexpr int32_t ModelViewProj = 157;
constexpr int32_t CameraFacingMatrix = 158;
constexpr int32_t DiffuseTexture = 206;
constexpr int32_t FarClip = 68;
constexpr int32_t HorzBillboardFade = 69;
constexpr int32_t VisibleTreeDistance = 70;
constexpr int32_t Num360Images = 71;
constexpr int32_t Transform = 149;
constexpr int32_t StarRotation = 154;
constexpr int32_t StarsProj = 155;
// Index into the handles of EffectNameTable. EffectSemantic::WorldViewProjection is 20 and indexes
// another array, so the namespace must match the array used.
constexpr int32_t WorldViewProjection = 173;
constexpr int32_t Reflection = 176;
constexpr int32_t Visibility = 180;
constexpr int32_t SunTexture = 181;
constexpr int32_t BumpMap = 182;
constexpr int32_t Heights = 184;
constexpr int32_t PrevHeights = 185;
constexpr int32_t BackBuffer = 186;
constexpr int32_t SceneDepth = 188;
constexpr int32_t LocalNormals = 189;
constexpr int32_t Color = 190;
constexpr int32_t Detail = 191;
constexpr int32_t ColorTexture = 192;
constexpr int32_t BaseTexture = 193;
constexpr int32_t NoiseTexture = 194;
constexpr int32_t StarTexture = 200;
constexpr int32_t SkyTexture1 = 201;
constexpr int32_t SkyTexture2 = 202;
constexpr int32_t SrcBlendMode = 203;
constexpr int32_t DestBlendMode = 204;
} // namespace EffectName

// Entry order is the contract: entry i gives handles[i], so moving one without its constant makes
// callers set a different parameter.
extern const DXEffectName EffectNameTable[EffectNameCount];

// MaterialAmbient .. FarPlane, in lookup order.
extern const char* const EffectSemanticNames[EffectSemanticCount];
// Indices into EffectSemanticNames.
namespace EffectSemantic {
// Material values take 0 to 4; SetMaterialPart sends the first four as vectors and the power as a
// float.
constexpr int32_t MaterialAmbient = 0;
constexpr int32_t MaterialDiffuse = 1;
constexpr int32_t MaterialEmissive = 2;
constexpr int32_t MaterialSpecular = 3;
constexpr int32_t MaterialPower = 4;
// Each matrix takes three neighbouring places, here 5, 6 and 7, and SetMatrixTriple gets a pointer
// to the first. Breaking up a triple would send a matrix to the wrong handle.
constexpr int32_t Projection = 5;  // then Inverse, InverseTranspose
constexpr int32_t View = 8;
constexpr int32_t ViewProjection = 11;
constexpr int32_t World = 14;
constexpr int32_t WorldView = 17;
constexpr int32_t WorldViewProjection = 20;
// A single handle, not a triple: a vector with the camera position in model space.
constexpr int32_t Eye = 23;
constexpr int32_t FarPlane = 24;
} // namespace EffectSemantic

// "Light%uDiffuse" .. "Light%uPhi".
extern const char* const EffectLightSemanticPatterns[EffectLightSemanticCount];
namespace EffectLightSemantic {
constexpr int32_t Diffuse = 0;
constexpr int32_t Specular = 1;
constexpr int32_t Ambient = 2;
// Position and Direction are sent in model space; the World and View forms below name their own
// space.
constexpr int32_t Position = 3;
constexpr int32_t Direction = 4;
constexpr int32_t PositionWorld = 5;
constexpr int32_t DirectionWorld = 6;
constexpr int32_t PositionView = 7;
constexpr int32_t DirectionView = 8;
constexpr int32_t Range = 9; // Range .. Phi are floats, in D3DLIGHT9 order
// Last index of the float loop in SetLightPart, so it must match the last entry of the value array
// there.
constexpr int32_t Phi = 15;
} // namespace EffectLightSemantic
