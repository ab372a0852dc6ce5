#include "entities/animation/animation_test_files.h"

#include "core/byte_writer.h"
#include "core/time/game_clock.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "environment/particles/dx_effect.h"
#include "support/recorders/recording_socket.h"
#include "world/world.h"
#include "world/world_object.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr int32_t Centre = 3281;

const DXEffect* AsParticles(const YEffect* effect) { return dynamic_cast<const DXEffect*>(effect); }

// The name its script gave the effect.
std::string ScriptOf(const DXEffect* effect) { return effect != nullptr ? effect->name.c_str() : "(none)"; }

std::vector<uint8_t> NamedScript(const std::string& name, float life = 1800.0f)
{
    const std::string text = "EFFECT { NAME = \"" + name + "\" LIFE = " + std::to_string(life) + " }";
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The local player (9) carrying object 70 in slot 27, world character 12,
// an item-backed object 80 in the centre sector, and effect scripts 7, 12
// and 1234 in the pack "Scripts".
class CharacterEffects : public ::testing::Test {
protected:
    CharacterEffects() : local(9)
    {
        files.Write("Scripts", "fx_007.effect", NamedScript("seven"));
        files.Write("Scripts", "fx_012.effect", NamedScript("twelve"));
        files.Write("Scripts", "fx_1234.effect", NamedScript("many"));
        PlaceGridAround(world, Centre);
        world.player = &local;
        world.socket = &socket;
        local.SetModel(SmallModel().release());
        carried = new YObject();
        carried->id = 70;
        carried->carriedPosition = YVector3(1.0f, 2.0f, 3.0f);
        local.SetEquipmentSlot(carried, 27);
        character.setUp = 1;
        character.id = 12;
        character.scale = 1.8f;
        world.characters.push_back(&character);
        placed = std::make_unique<YObject>();
        placed->id = 80;
        placed->scale = 2.0f;
        placed->flags[YEntity::PlacedFlag] = 1;
        world.slotObjects[4].itemObjects.FindOrInsert(80) = placed.get();
    }
    ~CharacterEffects() override
    {
        world.characters.clear();
        world.player = nullptr;
        world.slotObjects[4].itemObjects.Clear();
    }

    LoosePackFiles files;
    YorvuWorld world;
    YorvuPlayer local;
    YorvuCreature character;
    YObject* carried = nullptr;  // the player's model owns it
    std::unique_ptr<YObject> placed;
    RecordingSocket socket;
};

} // namespace

TEST_F(CharacterEffects, EffectsByNumberOnEachKindOfTarget)
{
    struct Case {
        uint32_t id;
        uint8_t characterFlag;
        int32_t effect;
        bool result;
    };
    const Case cases[] = {
        {12, 1, 7, true},
        {80, 0, 1234, true},
        {70, 0, 12, true},
        {9, 1, 12, false},   // the player: set, but false and not sent
        {99, 1, 7, false},   // nobody
        {99, 0, 7, false},   // nothing
        {12, 0, 7, false},   // a character's id asked as an object
    };
    for (const Case& k : cases)
        EXPECT_EQ(world.SetCharacterEffect(k.id, k.effect, k.characterFlag, 1), k.result) << k.id;

    const DXEffect* onCharacter = AsParticles(character.attachedEffect.get());
    EXPECT_EQ(ScriptOf(onCharacter), "seven");
    ASSERT_NE(onCharacter, nullptr);
    EXPECT_EQ(onCharacter->positionSource, &character.position.x);
    EXPECT_EQ(onCharacter->overridePositionSource, nullptr);
    EXPECT_FLOAT_EQ(onCharacter->scale, 1.8f);

    EXPECT_EQ(ScriptOf(placed->particleEffect), "many");
    EXPECT_EQ(placed->particleEffect->positionSource, &placed->x);
    EXPECT_EQ(placed->particleEffect->overridePositionSource, nullptr);
    EXPECT_FLOAT_EQ(placed->particleEffect->scale, 2.0f);

    // The carried object's effect sits at its drawn place in the hand.
    EXPECT_EQ(ScriptOf(carried->particleEffect), "twelve");
    EXPECT_EQ(carried->particleEffect->overridePositionSource, &carried->carriedPosition.x);

    EXPECT_EQ(ScriptOf(AsParticles(local.attachedEffect.get())), "twelve");

    // Request 54 for each target found, the player's change excepted.
    const std::vector<std::vector<uint8_t>> expected = {
        ByteWriter().U16(54).U16(0).U32(24).U16(0).U16(0).U32(12).U8(1).Zeros(3).I32(7).Release(),
        ByteWriter().U16(54).U16(0).U32(24).U16(0).U16(0).U32(80).U8(0).Zeros(3).I32(1234).Release(),
        ByteWriter().U16(54).U16(0).U32(24).U16(0).U16(0).U32(70).U8(0).Zeros(3).I32(12).Release(),
    };
    EXPECT_EQ(socket.sent, expected);
}

TEST_F(CharacterEffects, ReplacedRemovedOrLeftWithoutAScript)
{
    // Effect 12 twice: one effect, the first freed before the second.
    ASSERT_TRUE(world.SetCharacterEffect(12, 12, 1, 0));
    ASSERT_TRUE(world.SetCharacterEffect(12, 12, 1, 0));
    EXPECT_EQ(ScriptOf(AsParticles(character.attachedEffect.get())), "twelve");

    // A number without a script takes the old effect away and builds none.
    ASSERT_TRUE(world.SetCharacterEffect(12, 8, 1, 0));
    EXPECT_EQ(character.attachedEffect.get(), nullptr);

    // 0 removes.
    ASSERT_TRUE(world.SetCharacterEffect(80, 7, 0, 0));
    ASSERT_NE(placed->particleEffect, nullptr);
    ASSERT_TRUE(world.SetCharacterEffect(80, 0, 0, 0));
    EXPECT_EQ(placed->particleEffect, nullptr);
    EXPECT_TRUE(socket.sent.empty());

    // A reset creature lets go of its effect.
    ASSERT_TRUE(world.SetCharacterEffect(12, 7, 1, 0));
    character.Reset();
    EXPECT_EQ(character.attachedEffect.get(), nullptr);
}

// The script's reader stops at the first word it refuses; the effect is
// still created from what it took: a block closed before that word builds,
// one cut off by it leaves an effect without emitters. Either way the
// effect follows its owner and is kept.
TEST_F(CharacterEffects, AScriptItsReaderRefusesStillReachesTheEffectsCreate)
{
    struct Case {
        const char* script;
        const char* name;
        float life;
        uint8_t started;
    };
    const Case cases[] = {
        {"EFFECT { NAME = \"tail\" LIFE = 4 } 1e3", "tail", 4.0f, 1},
        {"EFFECT { NAME = \"cut\" LIFE = +5 }", "cut", 0.0f, 0},
    };
    for (const Case& k : cases) {
        files.Write("Scripts", "fx_005.effect", std::vector<uint8_t>(k.script, k.script + std::strlen(k.script)));
        ASSERT_TRUE(world.SetCharacterEffect(12, 5, 1, 0)) << k.script;
        const DXEffect* effect = AsParticles(character.attachedEffect.get());
        ASSERT_NE(effect, nullptr) << k.script;
        EXPECT_EQ(ScriptOf(effect), k.name) << k.script;
        EXPECT_FLOAT_EQ(effect->life, k.life) << k.script;
        EXPECT_EQ(effect->started, k.started) << k.script;
        EXPECT_TRUE(effect->emitters.empty());
        EXPECT_EQ(effect->positionSource, &character.position.x) << k.script;
        EXPECT_FLOAT_EQ(effect->scale, 1.8f) << k.script;
    }
}

TEST_F(CharacterEffects, TheWorldUpdateAdvancesEveryEffectAndDeletesThoseThatEnded)
{
    files.Write("Scripts", "fx_003.effect", NamedScript("brief", 0.5f));
    // The local player, its carried object, a world character and a placed
    // object each get the short effect; the character a second, endless one
    // after its first has gone. The player's own effect is its model step's:
    // the world update leaves it, so that it runs once a frame.
    ASSERT_FALSE(world.SetCharacterEffect(9, 3, 1, 0));
    ASSERT_TRUE(world.SetCharacterEffect(70, 3, 0, 0));
    ASSERT_TRUE(world.SetCharacterEffect(12, 3, 1, 0));
    ASSERT_TRUE(world.SetCharacterEffect(80, 3, 0, 0));
    YGameClock clock(0, 0);
    world.Update(0.3f, clock);
    EXPECT_NE(local.attachedEffect, nullptr);
    EXPECT_NE(carried->particleEffect, nullptr);
    EXPECT_NE(character.attachedEffect, nullptr);
    EXPECT_NE(placed->particleEffect, nullptr);
    world.Update(0.3f, clock);
    ASSERT_NE(local.attachedEffect, nullptr) << "not the world update's";
    EXPECT_FLOAT_EQ(local.attachedEffect->elapsed, 0.0f);
    EXPECT_EQ(carried->particleEffect, nullptr);
    EXPECT_EQ(character.attachedEffect, nullptr);
    EXPECT_EQ(placed->particleEffect, nullptr);

    ASSERT_TRUE(world.SetCharacterEffect(12, 7, 1, 0));
    for (int i = 0; i < 10; ++i)
        world.Update(1.0f, clock);
    EXPECT_EQ(ScriptOf(AsParticles(character.attachedEffect.get())), "seven");
}
