// The pixel size an image file declares in its header, read without decoding
// the image: what the texture size rule needs before the decoder runs.
//
// Formats are recognised from the data, as the decoder does: DDS, PNG, BMP
// and JPEG by their signatures, TGA (which has none) by a header whose
// fields all hold valid values.
#pragma once

#include <cstddef>
#include <cstdint>

enum class ImageFormat : uint8_t { Unknown, Dds, Png, Bmp, Jpeg, Tga };

struct ImageSize {
    ImageFormat format = ImageFormat::Unknown;
    uint32_t width = 0;
    uint32_t height = 0;
};

// False (size left Unknown, 0 x 0) when the data is not a recognised image
// header or declares a width or height of 0.
bool ReadImageSize(const uint8_t* data, size_t size, ImageSize& out);
