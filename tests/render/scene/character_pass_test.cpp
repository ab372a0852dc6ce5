// The world characters' pass: characters of the sectors' lists in view
// (shadow lists for the casters) that are loaded, have a model and are
// shown; opaque ones first, translucent ones after with the "Hidden"
// technique, and everything as opaque in the depth and caster passes.
#include "render/scene/passes/character_pass.h"

#include "entities/creature.h"
#include "render/scene/recording_scene_services.h"
#include "world/sectors/sector.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct Recorder : RecordingSceneServices {
    bool DrawWorldCharacter(YorvuCreature* character, bool translucentPass, bool issueQuery, bool useQueries,
                            bool opaqueOnly) override
    {
        RecordingSceneServices::DrawWorldCharacter(character, translucentPass, issueQuery, useQueries, opaqueOnly);
        calls.back() += "#" + std::to_string(character->id);
        return true;
    }
};

struct CharacterPassTest : ::testing::Test {
    void SetUp() override
    {
        world.sectors[4] = new YorvuSector(4);
        world.sectors[5] = new YorvuSector(4);
        world.slotObjects[4].draw.inView = 1;
        world.slotObjects[5].draw.shadowView = 1;
    }
    // Adds a character with id and state; returns its list index.
    int32_t Add(uint32_t id, CharacterPassState state)
    {
        YorvuCreature* c = new YorvuCreature;
        c->id = id;
        world.characters.push_back(c);
        states[c] = state;
        return static_cast<int32_t>(world.characters.size() - 1);
    }
    static CharacterPassState Shown(float opacity = 1.0f)
    {
        CharacterPassState s;
        s.loaded = s.hasModel = s.visible = true;
        s.opacity = opacity;
        return s;
    }
    std::vector<std::string> Run(const CharacterPassFlags& flags)
    {
        Recorder x;
        DrawCharacters(world, x, flags, [this](const YorvuCreature& c) { return states.at(&c); });
        return x.calls;
    }

    YorvuWorld world;
    std::map<const YorvuCreature*, CharacterPassState> states;
};

CharacterPassFlags Flags(bool allOpaque, bool depth, bool main, bool shadow, bool shadowLists)
{
    return CharacterPassFlags{allOpaque, depth, main, shadow, shadowLists};
}

} // namespace

TEST_F(CharacterPassTest, OpaqueFirstThenTranslucentWithTheHiddenTechnique)
{
    CharacterPassState hidden = Shown();
    hidden.hidden = true;
    CharacterPassState unloaded = Shown();
    unloaded.loaded = false;
    CharacterPassState modelless = Shown();
    modelless.hasModel = false;
    CharacterPassState gone = Shown();
    gone.down = true;
    gone.downValue = 0.0f;
    CharacterPassState dying = Shown();
    dying.down = true;
    dying.downValue = 2.0f;
    auto& listed = world.slotObjects[4].draw.characters;
    listed = {Add(1, Shown(0.95f)), Add(2, Shown()), Add(3, hidden), Add(4, unloaded), Add(5, modelless),
              Add(6, gone), Add(7, dying), Add(8, Shown(0.5f)), -1, 99};
    // Sector 5 is only in the shadow view.
    world.slotObjects[5].draw.characters = {Add(9, Shown())};
    world.slotObjects[5].draw.characterShadows = {9 - 1, 1};

    const std::vector<std::string> main = {"DrawWorldCharacter(0,0,1,0)#2", "DrawWorldCharacter(0,0,1,0)#7",
                                           "SelectTechniqueForAll(Hidden)", "DrawWorldCharacter(1,0,0,0)#1",
                                           "DrawWorldCharacter(1,0,0,0)#8", "RestoreTechniques"};
    EXPECT_EQ(Run(Flags(false, false, true, false, false)), main);

    // The depth pre-pass takes every shown character as opaque, in list
    // order; no technique switch.
    const std::vector<std::string> depth = {"DrawWorldCharacter(0,1,0,0)#1", "DrawWorldCharacter(0,1,0,0)#2",
                                            "DrawWorldCharacter(0,1,0,0)#7", "DrawWorldCharacter(0,1,0,0)#8"};
    EXPECT_EQ(Run(Flags(true, true, false, false, false)), depth);

    // The casters read the shadow lists of the sectors in the shadow view.
    const std::vector<std::string> casters = {"DrawWorldCharacter(0,0,0,1)#9", "DrawWorldCharacter(0,0,0,1)#2"};
    EXPECT_EQ(Run(Flags(true, false, false, true, true)), casters);
}

TEST_F(CharacterPassTest, TheCollisionDisplayQueuesTheShapesOfEachOpaqueCharacter)
{
    world.slotObjects[4].draw.characters = {Add(1, Shown()), Add(2, Shown(0.5f))};
    world.playerCollisionDisplay = true;
    EXPECT_EQ(Run(Flags(false, false, true, false, false)),
              (std::vector<std::string>{"QueueDebugShapes()", "DrawWorldCharacter(0,0,1,0)#1",
                                        "SelectTechniqueForAll(Hidden)", "DrawWorldCharacter(1,0,0,0)#2",
                                        "RestoreTechniques"}));
    world.boundingBoxDisplay = true;
    EXPECT_EQ(Run(Flags(false, false, true, false, false))[0], "QueueDebugShapes(box)");

    // A sector out of view, or an empty slot, gives nothing.
    world.slotObjects[4].draw.inView = 0;
    EXPECT_TRUE(Run(Flags(false, false, true, false, false)).empty());
    world.slotObjects[4].draw.inView = 1;
    delete world.sectors[4];
    world.sectors[4] = nullptr;
    EXPECT_TRUE(Run(Flags(false, false, true, false, false)).empty());
}

TEST(CharacterPassState, ReadFromTheCreaturesOwnFields)
{
    YorvuCreature c;
    c.setUp = 1;
    c.SetModel(new Character);
    c.skinMaterial.material.Diffuse.a = 0.95f;
    c.box.minimum = YVector3(-0.5f, 0.0f, -0.25f);
    c.box.maximum = YVector3(0.5f, 2.0f, 0.25f);
    c.radiusX = 0.4f;
    c.radiusZ = 0.3f;
    CharacterPassState s = ReadCharacterPassState(c);
    EXPECT_TRUE(s.loaded && s.hasModel && s.visible && !s.hidden && !s.down);
    EXPECT_FLOAT_EQ(s.opacity, 0.95f);
    EXPECT_FLOAT_EQ(s.body.extentX, 0.5f);
    EXPECT_FLOAT_EQ(s.body.extentZ, 0.25f);
    EXPECT_FLOAT_EQ(s.body.halfHeight, 1.0f);
    EXPECT_FLOAT_EQ(s.body.radius1, 0.4f);
    // A dead character stays drawn while its body time runs, whatever its
    // death timer.
    c.unconscious = 1;
    c.deathTimer = 0.0f;
    c.bodyTime = 4.0f;
    s = ReadCharacterPassState(c);
    EXPECT_TRUE(s.down);
    EXPECT_FLOAT_EQ(s.downValue, 4.0f);
    c.hidden = 1;
    s = ReadCharacterPassState(c);
    EXPECT_TRUE(s.hidden && !s.visible);
    c.SetModel(nullptr);
    s = ReadCharacterPassState(c);
    EXPECT_FALSE(s.loaded || s.hasModel);
}
