// Helpers of world initialisation that need no device.
#pragma once

#include "core/math/bounding_volume.h"

#include <cstdint>

class YTextShort;
struct IDirect3DTexture9;

// Appends number with leading zeros to three digits ("007", "045", "123",
// "1234"); the text stays within 63 characters.
void AppendPaddedNumber(YTextShort& text, int32_t number);

// Season prefix ("wi", "sp", "su", "fa") and padded surface id: su020.
void SurfaceTextureName(YTextShort& text, int32_t season, int32_t surfaceId);

// Alpha of mip level m (1 .. levels - 1) of a surface texture: it fades to 0
// with distance.
uint8_t SurfaceMipAlpha(uint32_t level, uint32_t levels);

// Texture quality level from the texture-detail setting: 4, 2 or 1.
int32_t TextureQualityLevel(int32_t textureDetail);

// Half extents used for a creature class whose sizes are all 0 (the client
// keeps no creature class records): a human-sized box.
constexpr float DefaultCreatureHalfWidth = 0.5f;
constexpr float DefaultCreatureHalfHeight = 1.0f;

// The offline player's box: the class's half extents (the default when the
// class gives none) around the centre height, scaled.
YBoundingVolume CreatureClassBox(float sizeX, float sizeY, float sizeZ, float scale);

// Fades the surface texture's mip levels 1 and on to SurfaceMipAlpha (a level
// in another format than A8R8G8B8 through a temporary A8R8G8B8 surface) and
// gives the colour of its one-texel level. False when it has none. Windows
// only.
bool FadeSurfaceTextureMips(IDirect3DTexture9* texture, uint32_t& colour);
