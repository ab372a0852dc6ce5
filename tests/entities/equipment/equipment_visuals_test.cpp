/*
 * Covers how an item becomes something worn on a character's model and how it comes off again.
 * ShowEquipment goes from the item's class to a name through ClassName, from the name to a mesh
 * through the fixture's loader, and from the mesh's parts to the slot it returns. On the way it
 * fills the model's record and covered parts and the creature's id and class arrays. HideEquipment
 * finds the slot again by item id and undoes this. The fixture has to supply the world, models and
 * loaders before either call.
 */
#include "entities/models/model_test_files.h"

#include "data/records/item_record.h"
#include "entities/player.h"
#include "support/recorders/recording_character_services.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Class 10 "shirt" covers torso, upper arms and forearms (slot 2); class 11
// "vest" also sits in slot 2; class 12 "belt" is worn in slot 12; class 13
// "ring" names slot 25, outside the worn slots; class 14 has a name but no
// mesh; class 15 has no name.
bool ClassName(int32_t classId, YTextShort& name)
{
    static const std::map<int32_t, const char*> names = {
        {10, "shirt"}, {11, "vest"}, {12, "belt"}, {13, "ring"}, {14, "ghost"}};
    const auto found = names.find(classId);
    if (found == names.end())
        return false;
    name = found->second;
    return true;
}

class EquipmentVisuals : public ::testing::Test {
protected:
    EquipmentVisuals() : local(77)
    {
        // Static because the loader below captures nothing and runs after the constructor has
        // returned. The first part names the slot, not the lowest one: the belt with 12 and 6 goes
        // to slot 12.
        static const std::map<std::string, std::vector<int32_t>> parts = {
            {"shirt", {2, 3, 4}}, {"shirt_f", {2, 3, 4}}, {"vest", {2}}, {"belt", {12, 6}}, {"ring", {25}}};
        // Tween meshes whose second and third shapes carry textures 40 and 41.
        world.characterAssets.meshLoader = [](const CharacterMeshRequest& request) {
            // An unknown name gives a null mesh, which is how class 14 reaches the refusal for a
            // missing mesh.
            const auto found = parts.find(request.name.c_str());
            std::unique_ptr<DXSkinMesh> mesh;
            if (found != parts.end()) {
                auto tween = std::make_unique<DXSkinTweenMesh>(nullptr, nullptr, true);
                tween->name = request.name;
                tween->parts = found->second;
                // The base shape is the mesh itself, so the 40 set on it is that shape's texture.
                // Shape 2 is a separate mesh and carries 41.
                tween->shapes[TweenBaseShape] = tween.get();
                tween->SetTextureIndex(40);
                tween->shapes[2] = new DXSkinMesh(nullptr, nullptr);
                tween->shapes[2]->SetTextureIndex(41);
                mesh = std::move(tween);
            }
            return mesh;
        };
        RecordTextureSets(world, textures);
        world.objectClientClassName = ClassName;
        static_cast<YorvuCreature&>(local).SetModel(new Character());
        world.player = &local;
    }
    ~EquipmentVisuals() override
    {
        // The creatures are deleted here and the list is emptied afterwards, so the world's own
        // destructor meets no freed pointer.
        for (YorvuCreature* c : world.characters)
            delete c;
        world.characters.clear();
        // Members are destroyed in reverse order, so local goes before world, and the world must
        // not keep pointing at it.
        world.player = nullptr;
    }

    YorvuCreature& Add(uint32_t id, int32_t variant)
    {
        // AddCreature's result is the index into characters. The list holds pointers, so the
        // returned reference stays good when a later Add makes the list grow.
        YorvuCreature& c = *world.characters[static_cast<size_t>(world.AddCreature(id))];
        c.setUp = 1;
        c.id = id;
        c.SetModel(new Character());
        c.model->modelVariant = variant;
        return c;
    }

    static ItemRecord Item(int32_t itemId, int32_t classId, uint32_t colour = 0xFFFF8000u)
    {
        ItemRecord item;
        item.itemId = itemId;
        item.classId = classId;
        item.colour = colour;
        return item;
    }

    std::string MeshName(int32_t index) const
    {
        const DXSkinMesh* mesh = world.characterAssets.Mesh(index);
        return mesh != nullptr ? mesh->name.c_str() : "";
    }

    YorvuWorld world;
    YorvuPlayer local;
    std::vector<std::string> textures;
};

TEST_F(EquipmentVisuals, ShownWithTheModelsMeshTexturesColourAndCover)
{
    YorvuCreature& female = Add(5, 1);
    YorvuCreature& male = Add(6, 0);
    ASSERT_EQ(world.ShowEquipment(5, Item(900, 10)), 2);
    ASSERT_EQ(world.ShowEquipment(6, Item(901, 10, 0xFF102030u)), 2);

    // A reference into the model's record, so the checks after HideEquipment see the cleared
    // values through it.
    const CharacterPartRecord& f = female.model->equipment[2];
    EXPECT_EQ(MeshName(f.mesh), "shirt_f");
    EXPECT_EQ(MeshName(male.model->equipment[2].mesh), "shirt");
    // Variant 1 changes the mesh name to shirt_f, but the texture and mask sets are still found
    // under the plain name.
    EXPECT_EQ(f.textures[0], world.FindCharacterTextureSet("shirt"));
    EXPECT_EQ(f.textures[1], -1) << "the mesh's own textures only for slots 10 to 19";
    EXPECT_EQ(f.mask, world.FindCharacterTextureSet("shirt_mask"));
    // The colour bytes are divided by 256, not 255: 0xFF gives 255 / 256 = 0.99609375 and 0x80
    // gives 128 / 256 = 0.5. The alpha byte 0xFF comes out as a full 1.
    EXPECT_FLOAT_EQ(f.color[0], 0.99609375f);
    EXPECT_FLOAT_EQ(f.color[1], 0.5f);
    EXPECT_FLOAT_EQ(f.color[2], 0.0f);
    EXPECT_FLOAT_EQ(f.color[3], 1.0f);
    for (int32_t p = 0; p < CharacterCoveredCount; ++p)
        EXPECT_EQ(female.model->covered[p], p >= 2 && p <= 4 ? 1u : 0u) << p;
    EXPECT_EQ(female.equipmentIds[2], 900u);
    EXPECT_EQ(female.equipmentClasses[2], 10);

    // Slot 12 uses record 15, takes the mesh's textures, covers nothing.
    ASSERT_EQ(world.ShowEquipment(6, Item(902, 12)), 12);
    const CharacterPartRecord& belt = male.model->equipment[15];
    EXPECT_EQ(MeshName(belt.mesh), "belt");
    EXPECT_EQ(belt.textures[0], world.FindCharacterTextureSet("belt"));
    EXPECT_EQ(belt.textures[1], 40);
    EXPECT_EQ(belt.textures[2], 41);
    EXPECT_EQ(male.model->covered[6], 0u);

    // Hidden: parts uncovered, records and id cleared, the slot returned.
    EXPECT_EQ(world.HideEquipment(5, 900), 2);
    EXPECT_EQ(f.mesh, -1);
    EXPECT_EQ(f.mask, -1);
    EXPECT_EQ(female.equipmentIds[2], 0u);
    for (int32_t p = 0; p < CharacterCoveredCount; ++p)
        EXPECT_EQ(female.model->covered[p], 0u) << p;
    // The result is the slot, 12, and not the number of the record that held the belt, 15.
    EXPECT_EQ(world.HideEquipment(6, 902), 12);
    EXPECT_EQ(belt.mesh, -1);
}

TEST_F(EquipmentVisuals, SecondItemReplacesTheFirst)
{
    YorvuCreature& c = Add(5, 0);
    ASSERT_EQ(world.ShowEquipment(5, Item(900, 10)), 2);
    // The shirt covered parts 2, 3 and 4 and the vest covers 2 alone, so the change must leave 2
    // covered and free the other two.
    ASSERT_EQ(world.ShowEquipment(5, Item(903, 11)), 2);
    EXPECT_EQ(MeshName(c.model->equipment[2].mesh), "vest");
    EXPECT_EQ(c.equipmentIds[2], 903u);
    EXPECT_EQ(c.model->covered[2], 1u);
    EXPECT_EQ(c.model->covered[3], 0u) << "the shirt's arms are uncovered";
    EXPECT_EQ(c.model->covered[4], 0u);
    EXPECT_EQ(world.HideEquipment(5, 900), 0) << "the shirt is gone already";
}

TEST_F(EquipmentVisuals, RefusalsChangeNothing)
{
    YorvuCreature& c = Add(5, 0);
    struct Case {
        const char* what;
        uint32_t entity;
        int32_t classId;
    };
    const Case cases[] = {
        {"no creature", 99, 10},
        {"no class name", 5, 15},
        {"no mesh", 5, 14},
        {"a mesh outside the worn slots", 5, 13},
    };
    // The rows fail one step further along each time: no creature, no name, no mesh, then a mesh
    // for slot 25. The loops below check that none of them left a half-written slot.
    for (const Case& k : cases)
        EXPECT_EQ(world.ShowEquipment(k.entity, Item(950, k.classId)), -1) << k.what;
    for (uint32_t id : c.equipmentIds)
        EXPECT_EQ(id, 0u);
    for (const CharacterPartRecord& record : c.model->equipment)
        EXPECT_EQ(record.mesh, -1);
    // The texture sets were looked up whatever the mesh gave.
    EXPECT_NE(std::find(textures.begin(), textures.end(), "ghost_mask"), textures.end());

    // Class 10 has both a name and a mesh, so the missing model is what stops this one. The
    // fixture's destructor deletes the creature with the others.
    world.characters.push_back(new YorvuCreature());
    world.characters.back()->id = 7;
    world.characters.back()->setUp = 1;
    EXPECT_EQ(world.ShowEquipment(7, Item(951, 10)), -1);
    // Hiding answers 0 when it finds nothing, for an unknown item as for an unknown creature,
    // where showing answers -1.
    EXPECT_EQ(world.HideEquipment(5, 12345), 0);
    EXPECT_EQ(world.HideEquipment(99, 900), 0);
}

TEST_F(EquipmentVisuals, TheLocalPlayersInventoryFollows)
{
    ASSERT_EQ(world.ShowEquipment(77, Item(960, 10)), 2);
    EXPECT_EQ(local.Items().inventory.items[2].itemId, 960);
    // The local player is found by id although he was never put into characters.
    EXPECT_EQ(world.FindCreature(77), &local);
    EXPECT_EQ(world.HideEquipment(77, 960), 2);
    EXPECT_EQ(local.Items().inventory.items[2].itemId, 0);

    // A select-screen character with the same id is found first.
    YorvuCreature selected;
    selected.id = 77;
    RecordingCharacterServices services;
    services.selectCharacters.push_back(&selected);
    world.characterServices = &services;
    EXPECT_EQ(world.FindCreature(77), &selected);
    // The services and the selected creature are locals, while the world is a fixture member that
    // outlives them, so the pointer has to go before the test returns.
    world.characterServices = nullptr;
}

} // namespace
