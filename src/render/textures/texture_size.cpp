/*
 * Turns a stored size and a divisor into the size to create, treating width and height
 * independently.
 */
#include "render/textures/texture_size.h"

#include "render/textures/image_size.h"

namespace {

int32_t DividedSide(uint32_t side, uint32_t divisor)
{
    uint32_t divided = side / divisor;
    // A small side would otherwise vanish: 3 divided by 4 gives 0 and becomes 1.
    if (divided < 1)
        divided = 1;
    if (divided > static_cast<uint32_t>(INT32_MAX))
        divided = static_cast<uint32_t>(INT32_MAX);
    return static_cast<int32_t>(divided);
}

} // namespace

bool TextureSizeNeedsImage(int32_t width, int32_t height, uint32_t divisor)
{
    return divisor > 1 && (width == TextureSizeOfImage || height == TextureSizeOfImage);
}

TextureCreationSize WorkOutTextureSize(int32_t width, int32_t height, uint32_t divisor,
                                       const ImageSize* image)
{
    TextureCreationSize size;
    size.width = width;
    size.height = height;
    // Also keeps a divisor of 0 away from the division in DividedSide.
    if (divisor <= 1)
        return size;
    // With 1024 x -1 stored, a divisor of 4 and an image 512 high, the result is 256 x 128; with
    // the image unknown it is 256 x -1.
    bool known = image != nullptr && image->format != ImageFormat::Unknown;
    if (width != TextureSizeOfImage)
        size.width = DividedSide(static_cast<uint32_t>(width), divisor);
    else if (known)
        size.width = DividedSide(image->width, divisor);
    if (height != TextureSizeOfImage)
        size.height = DividedSide(static_cast<uint32_t>(height), divisor);
    else if (known)
        size.height = DividedSide(image->height, divisor);
    return size;
}
