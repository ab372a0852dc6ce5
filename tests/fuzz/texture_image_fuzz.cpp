// An image file as a texture set reads it before the decoder: the size its
// header declares, and the size rule at a few divisors.
#include "render/textures/image_size.h"
#include "render/textures/texture_size.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImageSize image;
    ReadImageSize(data, size, image);
    for (uint32_t divisor : {1u, 2u, 4u, 512u, 0xFFFFFFFFu}) {
        WorkOutTextureSize(-1, -1, divisor, &image);
        WorkOutTextureSize(-1, 100, divisor, &image);
    }
    return 0;
}
