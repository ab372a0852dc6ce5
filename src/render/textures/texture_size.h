// The size a texture set asks the decoder for, from its stored size, its
// size divisor and (when needed) the size the image declares.
#pragma once

#include <cstdint>

struct ImageSize;

// Width or height -1: the image's own.
constexpr int32_t TextureSizeOfImage = -1;

struct TextureCreationSize {
    int32_t width = TextureSizeOfImage;
    int32_t height = TextureSizeOfImage;
};

// True when the rule needs the image's size: a divisor other than 1 with the
// stored width or height -1.
bool TextureSizeNeedsImage(int32_t width, int32_t height, uint32_t divisor);

// Divisor 1 keeps the stored size (-1 lets the decoder take the image's);
// otherwise each side is divided by the divisor, at least 1, taking the
// image's side where the stored one is -1. Without the image's size (not
// readable) such a side stays -1, so the image loads at its own size.
// A divisor of 0 counts as 1.
TextureCreationSize WorkOutTextureSize(int32_t width, int32_t height, uint32_t divisor,
                                       const ImageSize* image);
