// The interface pack's flat images, shared by the files that add each
// window's art: a drawing test finds their colours in the pixels.
#pragma once

#include "formats/pack_writer.h"

#include <cstdint>
#include <string>
#include <vector>

// One image "<name>.png" of one colour, framed by a 2-pixel border when
// border is not 0.
PackFixtureFile FlatImage(const std::string& name, uint32_t width, uint32_t height, uint32_t argb,
                          uint32_t border = 0);
void AddFlatImage(std::vector<PackFixtureFile>& files, const std::string& name, uint32_t width, uint32_t height,
                  uint32_t argb, uint32_t border = 0);
// A button's or an icon's three states: normal, hovered ("_f") and pressed
// ("_s").
void AddImageStates(std::vector<PackFixtureFile>& files, const std::string& name, uint32_t width, uint32_t height,
                    uint32_t normal, uint32_t hovered, uint32_t pressed, uint32_t border = 0);
