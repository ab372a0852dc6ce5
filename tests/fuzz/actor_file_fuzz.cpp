// A character description (".actor") as the "Character" pack hands it over.
#include "entities/models/actor_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ActorDescription description;
    if (!ParseActorDescription(data, size, description))
        return 0;
    for (const ActorPartEntry& part : description.parts) {
        if (part.slot < 0 || part.slot > 10)
            __builtin_trap();
        ActorFileName(part.meshName.c_str(), description.animationSet);
    }
    return 0;
}
