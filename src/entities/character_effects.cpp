// Particle effects on characters and world objects (message and request
// 54) and their advance each frame. Under the engine lock; the object
// search and the advance of the sector objects' effects take the world's
// read hold and one sector lock at a time.
#include "core/files/packer.h"
#include "core/text.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "net/session_messages.h"
#include "net/socket.h"
#include "environment/particles/dx_effect.h"
#include "environment/particles/effect_script.h"
#include "environment/ambient/world_environment.h"
#include "entities/animation/character.h"
#include "world/world.h"
#include "world/world_init.h"
#include "world/world_object.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Request 54: +12 character or object id, +16 kind (1 character, 0
// object), +17 padding, +20 effect number (0 removes).
struct EffectRequest {
    YMessageHeader header;
    uint32_t entityId;
    uint8_t character;
    uint8_t padding[3];
    int32_t effect;
};
static_assert(sizeof(EffectRequest) == 24, "request 54 is 24 bytes");
static_assert(offsetof(EffectRequest, effect) == 20, "effect number at +20");

constexpr uint16_t EffectRequestId = 54;

// Effect n's script as a zero-terminated text, or false when the pack has
// none.
bool ReadEffectScript(int32_t effect, std::vector<char>& text)
{
    YTextShort name("fx_");
    AppendPaddedNumber(name, effect);
    name.Append(".effect");
    std::unique_ptr<YPacker> pack(OpenPack("Scripts"));
    if (pack == nullptr)
        return false;
    uint8_t* raw = nullptr;
    uint32_t size = 0;
    pack->Load(name.c_str(), raw, size);
    std::unique_ptr<uint8_t[]> data(raw);
    if (data == nullptr)
        return false;
    text.assign(static_cast<size_t>(size) + 1, '\0');
    std::memcpy(text.data(), data.get(), size);
    return true;
}

// Effect n following position (or override, when given) at the scale; null
// without its script. The effect is built from what the script's reader
// took, also when it stopped at a word it refused; one that does not build
// has no emitters and draws nothing.
DXEffect* BuildEffect(YorvuWorld& world, int32_t effect, const float* position, const float* override, float scale)
{
    std::vector<char> text;
    if (!ReadEffectScript(effect, text))
        return nullptr;
    YEffectScript script;
    script.Parse(text.data());
    auto built = std::make_unique<DXEffect>();
    built->Create(world.device, &world.textures, position, override, scale, script);
    return built.release();
}

// Advances an effect a frame; false when it has ended.
bool Advance(YEffect* effect, float seconds, const YVector3* wind)
{
    return effect == nullptr || effect->Update(seconds, wind);
}

} // namespace

void YorvuWorld::CreateCharacterEffect(YorvuCreature* creature, int32_t effect)
{
    if (creature == nullptr)
        return;
    if (DXEffect* built = BuildEffect(*this, effect, &creature->position.x, nullptr, creature->scale))
        creature->attachedEffect.reset(built);
}

void YorvuWorld::CreateObjectEffect(YObject* object, const YVector3* offset, int32_t effect)
{
    if (object == nullptr)
        return;
    if (DXEffect* built = BuildEffect(*this, effect, &object->x, offset != nullptr ? &offset->x : nullptr, object->scale))
        object->particleEffect = built;
}

bool YorvuWorld::RemoveCharacterEffect(YorvuCreature* creature)
{
    if (creature != nullptr)
        creature->attachedEffect.reset();
    return true;
}

bool YorvuWorld::RemoveObjectEffect(YObject* object)
{
    if (object != nullptr) {
        delete object->particleEffect;
        object->particleEffect = nullptr;
    }
    return true;
}

bool YorvuWorld::SetCharacterEffect(uint32_t entityId, int32_t effect, uint8_t characterFlag, int32_t send)
{
    EffectRequest request{};
    request.header = MakeMessageHeader(EffectRequestId, sizeof request);
    request.entityId = entityId;
    request.character = characterFlag;
    request.effect = effect;

    bool found = false;
    if (characterFlag != 0) {
        if (player != nullptr && player->id == entityId) {
            RemoveCharacterEffect(player);
            if (effect != 0)
                CreateCharacterEffect(player, effect);
            return false;
        }
        if (YorvuCreature* character = GetCharacterById(entityId)) {
            RemoveCharacterEffect(character);
            if (effect != 0)
                CreateCharacterEffect(character, effect);
            found = true;
        }
    } else {
        int32_t slot = 0;
        YObject* carried = player != nullptr ? player->FindCarriedObject(entityId, slot) : nullptr;
        YObject* object = carried != nullptr ? carried : FindServerObject(entityId, true);
        if (object != nullptr) {
            RemoveObjectEffect(object);
            if (effect != 0)
                CreateObjectEffect(object, carried != nullptr ? &carried->carriedPosition : nullptr, effect);
            found = true;
        }
    }
    if (found && send != 0)
        SendRequest(&request);
    return found;
}

const YVector3* YorvuWorld::EffectWind() const { return environment != nullptr ? &environment->wind : nullptr; }

void YorvuWorld::UpdateObjectEffects(float frameSeconds)
{
    const YVector3* wind = EffectWind();
    // The player's own effect is the player model step's (once a frame).
    if (player != nullptr) {
        // The model the carried objects hang on is the creature's.
        const Character* body = static_cast<YorvuCreature*>(player)->model.get();
        if (body != nullptr) {
            for (int32_t slot : CarriedEffectSlots) {
                YObject* carried = body->attached[AttachedIndexOfSlot(slot)];
                if (carried != nullptr && !Advance(carried->particleEffect, frameSeconds, wind))
                    RemoveObjectEffect(carried);
            }
        }
    }
    ForEachGridSector([&](YorvuSector&, int32_t k) {
        const YObjectTable& table = slotObjects[k].itemObjects;
        YIdTablePosition walk;
        table.First(walk);
        YObject* const* entry = nullptr;
        while (table.Next(walk, entry)) {
            YObject* object = *entry;
            if (object != nullptr && !Advance(object->particleEffect, frameSeconds, wind))
                RemoveObjectEffect(object);
        }
        return true;
    });
}
