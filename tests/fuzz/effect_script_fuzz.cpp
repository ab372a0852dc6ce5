// An effect script read, built into an effect and run for a few updates.
#include "environment/particles/effect.h"
#include "environment/particles/effect_script.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    YEffectScript script;
    script.Parse(text.c_str());
    YEffect effect;
    if (!effect.BuildFromScript(script))
        return 0;
    effect.started = 1;
    const float position[3] = {1.0f, 2.0f, 3.0f};
    effect.positionSource = position;
    const YVector3 wind(0.5f, 0.0f, 0.25f);
    for (int i = 0; i < 3 && effect.Update(0.05f, &wind); ++i) {
    }
    return 0;
}
