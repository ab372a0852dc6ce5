// The native twin of the font's device half: no device, so no texture is
// made and nothing is drawn; measuring and layout work as on Windows.
#include "render/font/font.h"

namespace {

constexpr int32_t kFailed = static_cast<int32_t>(0x80004005u); // E_FAIL

} // namespace

DXFont::~DXFont() { device = nullptr; }

bool DXFont::CreateTexture(const std::vector<uint8_t>&) { return false; }

void DXFont::LoadEffect() {}

void DXFont::DrawText(float, float, uint32_t, const char*, uint32_t, uint32_t, int32_t, int32_t,
                      const std::vector<float>*, const std::vector<uint8_t>*)
{
}

int32_t DXFont::DrawText3D(const char*) { return kFailed; }
