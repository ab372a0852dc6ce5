// Texture sets without a device: what the front ends store, the extension
// check, what a load reads, and the lookups' list handling and error texts.
#include "render/textures/texture_extension.h"
#include "render/textures/texture_lookup.h"
#include "render/textures/texture_pack.h"

#include "render/render_packs.h"
#include "support/writers/image_writer.h"
#include "support/recorders/report_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// These addresses are only stored and compared. Nothing may call through them, so a set holding
// one must let go of it before it is destroyed.
IDirect3DBaseTexture9* FakeTexture(uintptr_t value)
{
    return reinterpret_cast<IDirect3DBaseTexture9*>(value);
}

// Fit only for loads that fail before they reach the device, such as those from a pack that does
// not exist.
IDirect3DDevice9* FakeDevice() { return reinterpret_cast<IDirect3DDevice9*>(uintptr_t{0x1000}); }

// Sets already in a list, as a lookup leaves them.
struct SetList {
    // The lookups take the vector by reference, so a set they append would be deleted here as
    // well.
    ~SetList()
    {
        for (DXTexturePack* set : sets)
            delete set;
    }
    void Add(const char* name)
    {
        DXTexturePack* set = new DXTexturePack();
        set->name = name;
        sets.push_back(set);
    }
    std::vector<DXTexturePack*> sets;
};

} // namespace

TEST(TextureExtension, SupportedExtensionsIgnoringCase)
{
    // The dot is part of the extension, and the match is exact apart from case: "dds" and ".dds "
    // with a trailing space are refused, and so is null.
    const std::pair<const char*, bool> cases[] = {
        {".bmp", true}, {".dds", true}, {".jpg", true}, {".atex", true}, {".png", true},
        {".tga", true}, {".DDS", true}, {".Tga", true}, {".gif", false}, {"dds", false},
        {".jpeg", false}, {".dds ", false}, {"", false}, {nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSupportedTextureExtension(c.first), c.second) << (c.first ? c.first : "null");
}

TEST(TextureExtension, IncompatibleFormatTextJoinsNameAndExtension)
{
    // A null part counts as empty, while the leading text always stays.
    EXPECT_STREQ(IncompatibleFormatText("logo", ".gif"), "Incompatible Format: logo.gif");
    EXPECT_STREQ(IncompatibleFormatText("", ".gif"), "Incompatible Format: .gif");
    EXPECT_STREQ(IncompatibleFormatText("logo", nullptr), "Incompatible Format: logo");
    EXPECT_STREQ(IncompatibleFormatText(nullptr, ""), "Incompatible Format: ");
}

TEST(TexturePack, ConstructionDefaults)
{
    // Later tests set a few fields by hand and call ReadSource or Load directly, so they depend on
    // these defaults for the rest.
    DXTexturePack set;
    EXPECT_TRUE(set.name.IsEmpty());
    EXPECT_TRUE(set.packName.IsEmpty());
    EXPECT_EQ(set.mipLevels, 1u);
    EXPECT_EQ(set.pool, TexturePoolManaged);
    EXPECT_TRUE(set.allowMipLevels);
    EXPECT_EQ(set.sizeDivisor, 1u);
    EXPECT_FALSE(set.cube);
    EXPECT_FALSE(set.renderTarget);
    EXPECT_EQ(set.device, nullptr);
    EXPECT_EQ(set.GetCurrentTexture(), nullptr);
}

TEST(TexturePack, CurrentTextureIsTheOneAtTheCurrentIndex)
{
    DXTexturePack set;
    set.textures = {FakeTexture(0x10), FakeTexture(0x20)};
    EXPECT_EQ(set.GetCurrentTexture(), FakeTexture(0x10));
    set.currentIndex = 1;
    EXPECT_EQ(set.GetCurrentTexture(), FakeTexture(0x20));
    // Index 2 is one past the two textures and gives null instead of reading beyond the list.
    set.currentIndex = 2;
    EXPECT_EQ(set.GetCurrentTexture(), nullptr);
    // Takes the fake addresses out before the set's destructor runs, so it finds no texture to
    // release.
    set.textures.clear();
}

TEST(TexturePack, FrontEndsStoreWhereAndHowToCreate)
{
    ReportCapture reports;
    DXTexturePack pack;
    // Set beforehand to values that differ from the defaults, which shows what a pack load
    // overwrites: renderTarget is cleared, the prefix and the cube flag are kept.
    pack.folderPrefix = "kept\\";
    pack.cube = true;
    pack.renderTarget = true;
    // The true before the sizes asks for the full mip chain and is stored as mipLevels 0; the fake
    // device is stored although the load fails.
    EXPECT_FALSE(pack.LoadFromPack("rock", "NoSuchPack", ".dds", FakeDevice(), true, 64, 32,
                                   TexturePoolScratch));
    EXPECT_STREQ(pack.name, "rock");
    EXPECT_STREQ(pack.packName, "NoSuchPack");
    EXPECT_STREQ(pack.extension, ".dds");
    EXPECT_STREQ(pack.folderPrefix, "kept\\") << "the prefix is left as it is";
    EXPECT_TRUE(pack.cube) << "the cube flag is left as it is";
    EXPECT_FALSE(pack.renderTarget);
    EXPECT_EQ(pack.mipLevels, 0u);
    EXPECT_EQ(pack.width, 64);
    EXPECT_EQ(pack.height, 32);
    EXPECT_EQ(pack.pool, TexturePoolScratch);
    EXPECT_EQ(pack.device, FakeDevice());

    DXTexturePack cube;
    // Not the constructor's managed pool, so the check below can tell a pool left alone from one
    // set again.
    cube.pool = TexturePoolDefault;
    cube.LoadCubeFromPack("sky", "NoSuchPack", ".dds", nullptr);
    EXPECT_TRUE(cube.cube);
    EXPECT_EQ(cube.width, -1);
    EXPECT_EQ(cube.height, -1);
    EXPECT_EQ(cube.mipLevels, 1u);
    EXPECT_EQ(cube.pool, TexturePoolDefault) << "pool unchanged";

    DXTexturePack folder;
    // This front end takes a size but no pool, and chooses the scratch pool itself.
    folder.LoadFromFolder("ground", "ZoneWork", ".png", nullptr, 128, 128);
    EXPECT_STREQ(folder.packName, "ZoneWork");
    EXPECT_EQ(folder.pool, TexturePoolScratch);
    EXPECT_EQ(folder.width, 128);
    EXPECT_EQ(folder.mipLevels, 1u);

    DXTexturePack file;
    file.LoadFromFile("cursor", "", ".tga", nullptr);
    EXPECT_TRUE(file.packName.IsEmpty());
    EXPECT_EQ(file.pool, TexturePoolManaged);
    EXPECT_EQ(file.width, -1);
    EXPECT_TRUE(reports.Take().empty()) << "a missing entry or file is not reported";
}

TEST(TexturePack, UnsupportedExtensionIsReportedByEveryFrontEndAndNothingLoads)
{
    ReportCapture reports;
    DXTexturePack set;
    // The extension is refused before a pack or a device is needed, which is why null will do
    // here. Each call adds one text, in call order, and an empty name leaves just the extension.
    EXPECT_FALSE(set.LoadFromPack("logo", "Interface", ".gif", nullptr, false, -1, -1, 1));
    EXPECT_FALSE(set.LoadCubeFromPack("sky", "Texture", ".hdr", nullptr));
    EXPECT_FALSE(set.LoadFromFolder("", "ZoneWork", ".raw", nullptr, 1, 1));
    EXPECT_FALSE(set.LoadFromFile("cursor", "", ".cur", nullptr));
    EXPECT_EQ(reports.Take(), (Texts{"Incompatible Format: logo.gif", "Incompatible Format: sky.hdr",
                                     "Incompatible Format: .raw", "Incompatible Format: cursor.cur"}));
}

TEST(TexturePack, NamesAreCutAt63AndTheFileNameToo)
{
    DXTexturePack set;
    set.name = std::string(70, 'n').c_str();
    EXPECT_EQ(set.name.Length(), 63);
    set.name = nullptr;
    EXPECT_TRUE(set.name.IsEmpty());

    // 60 letters and the 4 of ".tga" make 64 characters, one more than the 63 that fit, so the
    // final "a" is lost.
    set.name = std::string(60, 'n').c_str();
    set.extension = ".tga";
    set.folderPrefix = "";
    TextureSource source;
    // No pack name is set, so the source is a plain file; its path is worked out even though no
    // such file is there.
    set.ReadSource(false, source);
    EXPECT_TRUE(source.fromFile);
    EXPECT_EQ(std::string(source.path.c_str()), std::string(60, 'n') + ".tg");
}

// The parameter is the RenderPack mode: true for loose files, false for an archive. Both must give
// the same results.
class TexturePackSource : public ::testing::TestWithParam<bool> {};

TEST_P(TexturePackSource, ReadsTheEntryAndWorksOutTheSizeBeforeTheDevice)
{
    const ImageFixture image(256, 128, 0xFF204060u);
    RenderPack pack("TexSource", {{"rock.tga", image.Tga()}, {"wall.png", image.Png()}}, GetParam());
    ASSERT_TRUE(pack.Written());

    DXTexturePack set;
    set.name = "rock";
    set.extension = ".tga";
    set.packName = pack.Name();
    // 256 / 4 and 128 / 4 give the 64 by 32 expected below, while the data stays the unscaled
    // file.
    set.sizeDivisor = 4;
    set.mipLevels = 0;
    TextureSource source;
    set.ReadSource(false, source);
    ASSERT_TRUE(source.found);
    EXPECT_FALSE(source.fromFile);
    EXPECT_EQ(source.data, image.Tga());
    EXPECT_EQ(source.size.width, 64);
    EXPECT_EQ(source.size.height, 32);
    EXPECT_EQ(source.levels, 0u) << "full chain";

    // mipLevels is still 0 from above, so the single level comes from this flag alone.
    set.allowMipLevels = false;
    set.name = "wall";
    set.extension = ".png";
    // 256 / 512 and 128 / 512 are 0 in whole numbers; each side is raised to 1.
    set.sizeDivisor = 512;
    set.ReadSource(false, source);
    ASSERT_TRUE(source.found);
    EXPECT_EQ(source.levels, 1u) << "mip levels not allowed";
    EXPECT_EQ(source.size.width, 1);
    EXPECT_EQ(source.size.height, 1);

    set.name = "missing";
    // The same source still holds the wall image from the last read, so this also shows that a
    // failed read empties it.
    set.ReadSource(false, source);
    EXPECT_FALSE(source.found);
    EXPECT_TRUE(source.data.empty());
}

INSTANTIATE_TEST_SUITE_P(ArchiveAndLoose, TexturePackSource, ::testing::Values(false, true));

TEST(TexturePackSource, FolderLoadsReadTheLooseFolderWhateverThePackMode)
{
    const ImageFixture image(32, 16);
    RenderPack loose("TexFolder", {{"ground.bmp", image.Bmp()}}, true);
    // Turns loose files off after the pack was written loose. With true ReadSource still goes to
    // the folder; with false it looks for an archive, which was not made.
    SetPackLooseFiles(false);
    DXTexturePack set;
    set.name = "ground";
    set.extension = ".bmp";
    set.packName = "TexFolder";
    set.sizeDivisor = 2;
    TextureSource source;
    set.ReadSource(true, source);
    ASSERT_TRUE(source.found);
    EXPECT_EQ(source.size.width, 16);
    EXPECT_EQ(source.size.height, 8);
    set.ReadSource(false, source);
    EXPECT_FALSE(source.found) << "the archive of that name does not exist";
}

TEST(TextureLookup, ANameAlreadyListedIsFoundIgnoringCaseAndNothingLoads)
{
    ReportCapture reports;
    SetList list;
    list.Add("grass");
    list.Add("Rock_2");
    // With a pack that does not exist, an unsupported extension and no device, any attempt to load
    // would fail, so index 1 can only come from the list.
    EXPECT_EQ(GetTextureIndexPack(nullptr, list.sets, "rock_2", "Other", ".gif", true, true, 4, false), 1);
    EXPECT_EQ(GetTextureIndexPack(nullptr, list.sets, "GRASS", "Texture", ".dds", true, true, 1, true), 0);
    EXPECT_EQ(list.sets.size(), 2u);
    EXPECT_TRUE(reports.Take().empty());
}

TEST(TextureLookup, FailuresAreReportedWhenAskedAndNotRemembered)
{
    ReportCapture reports;
    SetList list;
    list.Add("grass");
    EXPECT_EQ(GetTextureIndexPack(nullptr, list.sets, "missing", "NoSuchPack", ".dds", true, false, 4, true), -1);
    EXPECT_TRUE(reports.Take().empty());
    // The same name is tried again and fails again, now with a report: the first failure left no
    // entry in the list that would have answered instead.
    EXPECT_EQ(GetTextureIndexPack(nullptr, list.sets, "missing", "NoSuchPack", ".dds", false, true, 1, true), -1);
    EXPECT_EQ(reports.Take(), Texts{"GetTextureIndexPack CreatePack Failed: missing"});
    EXPECT_EQ(list.sets.size(), 1u);

    EXPECT_EQ(GetTexturePack(nullptr, "terrain", "NoSuchPack", ".png", 64, 64), nullptr);
    EXPECT_EQ(GetTexturePackFromDirectory(nullptr, "terrain", "NoSuchFolder", ".png", 64, 64), nullptr);
    EXPECT_EQ(reports.Take(), (Texts{"GetTexturePack Failed: terrain",
                                     "GetTexturePackFromDirectory Failed: terrain"}));

    // Two texts for one failure: the extension check reports first, then the lookup that called
    // it.
    EXPECT_EQ(GetTextureIndexPack(nullptr, list.sets, "logo", "Interface", ".gif", false, true, 1, true), -1);
    EXPECT_EQ(reports.Take(), (Texts{"Incompatible Format: logo.gif",
                                     "GetTextureIndexPack CreatePack Failed: logo"}));
}
