#include "sample_world/sample_art.h"

#include "formats/image_writer.h"

PackFixtureFile FlatImage(const std::string& name, uint32_t width, uint32_t height, uint32_t argb, uint32_t border)
{
    ImageFixture image(width, height, argb);
    if (border != 0) {
        image.Fill(0, 0, width, 2, border);
        image.Fill(0, height - 2, width, height, border);
        image.Fill(0, 0, 2, height, border);
        image.Fill(width - 2, 0, width, height, border);
    }
    return {name + ".png", image.Png()};
}

void AddFlatImage(std::vector<PackFixtureFile>& files, const std::string& name, uint32_t width, uint32_t height,
                  uint32_t argb, uint32_t border)
{
    files.push_back(FlatImage(name, width, height, argb, border));
}

void AddImageStates(std::vector<PackFixtureFile>& files, const std::string& name, uint32_t width, uint32_t height,
                    uint32_t normal, uint32_t hovered, uint32_t pressed, uint32_t border)
{
    AddFlatImage(files, name, width, height, normal, border);
    AddFlatImage(files, name + "_f", width, height, hovered, border);
    AddFlatImage(files, name + "_s", width, height, pressed, border);
}
