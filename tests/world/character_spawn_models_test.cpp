// Spawned characters with their models loaded from the character pack: the
// human features, the models that are missing, the slope pitch of models
// that may tilt, and the towed object moving between models.
#include "entities/models/model_test_files.h"
#include "world/character_world_fixture.h"
#include "world/towed_object.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// The male human: an upright body with neck and eyes; a creature whose body
// tilts with the ground; and one whose mesh is missing.
const char* const HumanDescription = "1\t0\thuman\t1\n1\n-0.5\t0\t-0.25\n0.5\t1.8\t0.25\n"
                                     "neck\tneck_a\tneck_tex\neyes\teyes_a\teyes_tex\n";
const char* const BoarDescription = "1\t0\thuman\t1\n0\n-0.5\t0\t-1\n0.5\t1\t1\nneck\tneck_a\tneck_tex\n";

class SpawnWithModels : public CharacterWorld {
protected:
    void SetUp() override
    {
        CharacterWorld::SetUp();
        m_files.Write("Character", "human_0.actor", TextBytes(HumanDescription));
        m_files.Write("Character", "boar_0.actor", TextBytes(BoarDescription));
        m_files.Write("Character", "wolf_0.actor", TextBytes("1\t0\thuman\t1\n0\n0\t0\t0\n1\t1\t1\nneck\tfang_a\tx\n"));
        m_files.Write("Character", "human.skel", WriteSkeletonFile(SmallSkeleton()).bytes);
        for (const char* name : {"neck_a", "eyes_a", "creature_human_m_head_07"})
            m_files.Write("Character", std::string(name) + "_0.char", TriangleMesh({2}));
        for (const char* name : {"creature_human_m_hair_03", "creature_human_m_hair_03_flat",
                                 "creature_human_m_beard_01"})
            m_files.Write("Character", std::string(name) + ".char", TriangleMesh({0}));
        m_files.Write("Anim", "10001_idle_1.anim",
                      WriteAnimationFile(TurningAnimation(BoneNamesOf(SmallSkeleton()), 4, 0.1f)).bytes);
        RecordTextureSets(world, textures);
        world.characterModelLoader = [](YorvuWorld& w, YorvuCreature& c) { return w.LoadCreatureModel(c); };
    }

    SpawnFields Human(uint32_t id, float x, float z)
    {
        SpawnFields s;
        s.id = id;
        s.sector = Centre;
        s.x = x;
        s.z = z;
        // gender 0, body variant 3, head 7, skin, eyes 4, hair 3 of colour
        // 2, beard 1; 1.80 m and 81 kg.
        const int32_t looks[10] = {0, 0, 0, 3, 7, static_cast<int32_t>(0xFF8A6040u), 4, 3, 2, 1};
        std::copy(looks, looks + 10, s.looks);
        s.weight = 81;
        s.scale = 1.8f;
        return s;
    }

    size_t AskedAt(const std::string& name) const
    {
        return static_cast<size_t>(std::find(textures.begin(), textures.end(), name) - textures.begin());
    }

    std::vector<std::string> textures;

private:
    LoosePackFiles m_files;
};

TEST_F(SpawnWithModels, HumanGetsItsModelBodyAndFeaturesInOrder)
{
    ASSERT_TRUE(SpawnMessageFor(Human(40, 250.0f, 250.0f)));
    YorvuCreature& c = *world.GetCharacterById(40);
    ASSERT_NE(c.model, nullptr);
    EXPECT_TRUE(c.modelLoaded);
    const Character& m = *c.model;
    const CharacterAssets& assets = world.characterAssets;
    ASSERT_NE(assets.Mesh(m.parts[CharacterPartHead].mesh), nullptr);
    EXPECT_STREQ(assets.Mesh(m.parts[CharacterPartHead].mesh)->name.c_str(), "creature_human_m_head_07");
    ASSERT_NE(assets.Mesh(m.hair.mesh), nullptr);
    EXPECT_STREQ(assets.Mesh(m.hair.mesh)->name.c_str(), "creature_human_m_hair_03");
    EXPECT_STREQ(assets.Mesh(m.flatHair.mesh)->name.c_str(), "creature_human_m_hair_03_flat");
    ASSERT_NE(assets.Mesh(m.beard.mesh), nullptr);
    EXPECT_STREQ(assets.Mesh(m.beard.mesh)->name.c_str(), "creature_human_m_beard_01");
    EXPECT_EQ(m.parts[CharacterPartEyes].textures[0], world.FindCharacterTextureSet("eyes_04"));
    EXPECT_EQ(m.parts[CharacterPartEyes].mask, world.FindCharacterTextureSet("eyes_04_mask"));
    // Eyes, head, hair, beard: the texture sets are asked for in that order.
    ASSERT_LT(AskedAt("eyes_04_mask"), textures.size());
    EXPECT_LT(AskedAt("eyes_04_mask"), AskedAt("creature_human_m_hair_03_2"));
    EXPECT_LT(AskedAt("creature_human_m_hair_03_2"), AskedAt("creature_human_m_beard_01_2"));
    EXPECT_LT(AskedAt("creature_human_m_beard_01_2"), textures.size());

    // Body shape and skin before the model; then the world box and the
    // message's class fields.
    EXPECT_FLOAT_EQ(c.scale, 1.8f);
    EXPECT_NEAR(c.bodyMassIndex, 81.0f / (1.8f * 1.8f), 1e-3f);
    YMaterial skin;
    SetSkinMaterial(skin, 0xFF8A6040u);
    EXPECT_EQ(std::memcmp(&c.skinMaterial, &skin, sizeof skin), 0);
    EXPECT_EQ(c.classId, 7);
    EXPECT_EQ(c.creatureClass, 50000);
    EXPECT_TRUE(reports.Take().empty());
}

TEST_F(SpawnWithModels, FeaturesPitchAndMissingModelsByKind)
{
    // Ground rising 0.1 per unit along z under all of them.
    YorvuSector& sector = *world.sectors[4];
    for (int32_t x = 240; x <= 270; ++x)
        for (int32_t z = 240; z <= 270; ++z)
            sector.groundLevels[static_cast<size_t>(x * 512 + z)] = static_cast<int16_t>(z - 240);

    struct Case {
        const char* what;
        const char* modelName;
        int32_t classId;
        int32_t creatureClass;
        bool hasModel;
        bool features;
        bool tilts;
    };
    const Case cases[] = {
        {"human: upright", "human", 7, 50000, true, true, false},
        {"class id 0 gets the features", "boar", 0, 60012, true, true, true},
        {"another creature: no features, tilts", "boar", 7, 60012, true, false, true},
        {"missing mesh", "wolf", 7, 60013, false, false, false},
    };
    uint32_t id = 50;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SpawnFields s = Human(++id, 250.0f, 250.0f);
        s.modelName = k.modelName;
        s.classId = k.classId;
        s.creatureClass = k.creatureClass;
        s.halfZ = 1.0f;
        EXPECT_EQ(SpawnMessageFor(s), k.hasModel);
        YorvuCreature* c = world.GetCharacterById(id);
        ASSERT_NE(c, nullptr) << "kept in the list either way";
        EXPECT_EQ(c->model != nullptr, k.hasModel);
        EXPECT_EQ(c->modelLoaded, k.hasModel);
        if (!k.hasModel)
            continue;
        EXPECT_EQ(c->model->hair.mesh != -1, k.features);
        EXPECT_EQ(c->model->parts[CharacterPartEyes].mask != -1, k.features);
        if (k.tilts)
            EXPECT_NEAR(c->position.pitch, -std::atan(0.1f), 1e-4f);
        else
            EXPECT_FLOAT_EQ(c->position.pitch, 0.0f);
    }
    reports.Take();
}

TEST_F(SpawnWithModels, TowedObjectMovesToTheArrivingMountsModel)
{
    // The player's mount arrives: the object leaves the player's model.
    YorvuCreature& playerBody = player;
    playerBody.SetModel(new Character());
    YObject* cart = new YObject();
    TowedObjectPlace(*playerBody.model) = cart;
    player.towedObjectId = 905;
    player.towing = true;
    player.mountId = 2000020;
    SpawnFields s = Human(2000020, 252.0f, 250.0f);
    ASSERT_TRUE(SpawnMessageFor(s));
    YorvuCreature& mount = *world.GetCharacterById(2000020);
    EXPECT_EQ(TowedObjectPlace(*mount.model), cart);
    EXPECT_EQ(TowedObjectPlace(*playerBody.model), nullptr);
    EXPECT_EQ(mount.towedObjectId, 905u);
    EXPECT_FALSE(player.towing);

    // A list rider hands its object to its arriving mount.
    ASSERT_TRUE(SpawnMessageFor(Human(4, 250.0f, 252.0f)));
    YorvuCreature& rider = *world.GetCharacterById(4);
    YObject* sled = new YObject();
    TowedObjectPlace(*rider.model) = sled;
    rider.mountId = 2000021;
    ASSERT_TRUE(SpawnMessageFor(Human(2000021, 254.0f, 250.0f)));
    EXPECT_EQ(TowedObjectPlace(*world.GetCharacterById(2000021)->model), sled);
    EXPECT_EQ(TowedObjectPlace(*rider.model), nullptr);

    // Mounting and dismounting carry it the same way; a mount not in the
    // list leaves it with the rider.
    ASSERT_TRUE(world.ServerCharacterMount(PlayerId, 0, 0));
    EXPECT_EQ(TowedObjectPlace(*playerBody.model), cart);
    EXPECT_TRUE(player.towing);
    ASSERT_TRUE(world.ServerCharacterMount(PlayerId, 7777, 50016));
    EXPECT_EQ(TowedObjectPlace(*playerBody.model), cart);
    EXPECT_TRUE(player.towing);
    ASSERT_TRUE(world.ServerCharacterMount(PlayerId, 2000020, 50016));
    EXPECT_EQ(TowedObjectPlace(*mount.model), cart);
    EXPECT_FALSE(player.towing);
    playerBody.SetModel(nullptr);
    reports.Take();
}

} // namespace
