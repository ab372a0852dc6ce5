// Particle effects on characters and world objects (message and request
// 54). Under the engine lock; the object search takes the world's read hold
// and one sector lock at a time.
#include "core/files/packer.h"
#include "core/text.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "net/session_messages.h"
#include "net/socket.h"
#include "environment/particles/particle_effect.h"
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

// Effect n's script, or false when the pack has none.
bool ReadEffectScript(int32_t effect, YEffectScript& script)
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
    std::vector<char> text(static_cast<size_t>(size) + 1, '\0');
    std::memcpy(text.data(), data.get(), size);
    return YScript::Parse(text.data(), script);
}

// Effect n following the position (and offset) at the scale; null without
// its script.
DXEffect* BuildEffect(int32_t effect, const YPosition* follow, const YVector3* offset, float scale)
{
    YEffectScript script;
    if (!ReadEffectScript(effect, script))
        return nullptr;
    // The world's environment values belong to the environment layer.
    const float environment[3] = {};
    auto built = std::make_unique<DXEffect>();
    if (!built->Create(nullptr, environment, follow, offset, scale, script))
        return nullptr;
    return built.release();
}

} // namespace

void YorvuWorld::CreateCharacterEffect(YorvuCreature* creature, int32_t effect)
{
    if (creature == nullptr)
        return;
    if (DXEffect* built = BuildEffect(effect, &creature->position, nullptr, creature->scale))
        creature->attachedEffect.reset(built);
}

void YorvuWorld::CreateObjectEffect(YObject* object, const YVector3* offset, int32_t effect)
{
    if (object == nullptr)
        return;
    if (DXEffect* built = BuildEffect(effect, object, offset, object->scale))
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
