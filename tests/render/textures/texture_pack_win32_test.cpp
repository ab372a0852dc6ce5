// Texture sets on the real device: sizes, levels, pools and kinds of what
// D3DX creates from fixture packs and files, reloads, failures, and the
// device lock held only around the device calls.
#include "core/engine.h"
#include "render/textures/texture_lookup.h"
#include "render/textures/texture_pack.h"

#include "render/render_packs.h"
#include "support/device_lock_holder.h"
#include "support/writers/image_writer.h"
#include "support/recorders/report_capture.h"
#include "world/test_device_win32.h"

#include <d3d9.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// The defaults are values a loaded texture would not show, such as the surface type, so a set
// without a texture fails the comparisons.
struct Created {
    D3DRESOURCETYPE type = D3DRTYPE_SURFACE;
    UINT width = 0;
    UINT height = 0;
    DWORD levels = 0;
    D3DPOOL pool = D3DPOOL_FORCE_DWORD;
    DWORD usage = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
};

// What the set holds: its one texture's kind, top level and level count.
Created Describe(const DXTexturePack& set)
{
    Created c;
    IDirect3DBaseTexture9* base = set.GetCurrentTexture();
    if (base == nullptr)
        return c;
    c.type = base->GetType();
    c.levels = base->GetLevelCount();
    if (c.type == D3DRTYPE_TEXTURE) {
        D3DSURFACE_DESC desc;
        // Level 0 is the largest, so this is the size of the texture itself. The cast holds
        // because GetType was checked first.
        static_cast<IDirect3DTexture9*>(base)->GetLevelDesc(0, &desc);
        c.width = desc.Width;
        c.height = desc.Height;
        c.pool = desc.Pool;
        c.usage = desc.Usage;
        c.format = desc.Format;
    } else if (c.type == D3DRTYPE_CUBETEXTURE) {
        D3DSURFACE_DESC desc;
        // The faces of a cube map share one description. Usage and format are not copied for cubes
        // and keep their defaults.
        static_cast<IDirect3DCubeTexture9*>(base)->GetLevelDesc(0, &desc);
        c.width = desc.Width;
        c.height = desc.Height;
        c.pool = desc.Pool;
    }
    return c;
}

class TextureSets : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can use the device without
    // checking it.
    void SetUp() override { ASSERT_NE(device.Device(), nullptr); }

    IDirect3DDevice9* Device() const { return device.Device(); }

    // Sets declared inside a test are destroyed before the fixture's members, so their textures go
    // while the device still exists.
    WorldTestDevice device;
    const ImageFixture image{256, 128, 0xFF3060C0u};
};

} // namespace

TEST_F(TextureSets, EveryFormatLoadsFromAnArchiveAndAFolderUnderTheSizeRule)
{
    for (bool loose : {false, true}) {
        // The .atex entry holds DDS bytes: its extension only has to be accepted, and the content
        // decides how it is read.
        RenderPack pack("TexFormats",
                        {{"a.tga", image.Tga()}, {"b.bmp", image.Bmp()}, {"c.dds", image.Dds()},
                         {"d.png", image.Png()}, {"e.atex", image.Dds()}},
                        loose);
        ASSERT_TRUE(pack.Written());
        const std::pair<const char*, const char*> files[] = {
            {"a", ".tga"}, {"b", ".bmp"}, {"c", ".dds"}, {"d", ".png"}, {"e", ".atex"}};
        for (const auto& file : files) {
            DXTexturePack set;
            // Set before the call, since LoadFromPack has no argument for it; 256 by 128 becomes
            // 64 by 32.
            set.sizeDivisor = 4;
            ASSERT_TRUE(set.LoadFromPack(file.first, pack.Name(), file.second, Device(), false, -1,
                                         -1, TexturePoolManaged))
                << file.first << file.second << " loose " << loose;
            Created c = Describe(set);
            EXPECT_EQ(set.textures.size(), 1u);
            EXPECT_EQ(c.type, D3DRTYPE_TEXTURE);
            EXPECT_EQ(c.width, 64u) << file.second;
            EXPECT_EQ(c.height, 32u) << file.second;
            EXPECT_EQ(c.levels, 1u);
            EXPECT_EQ(c.pool, D3DPOOL_MANAGED);
        }
    }
}

TEST_F(TextureSets, DivisorsAndMipLevels)
{
    RenderPack pack("TexLevels", {{"rock.tga", image.Tga()}}, false);
    struct Case {
        uint32_t divisor;
        bool fullChain;
        bool allowMips;
        UINT width;
        UINT height;
        DWORD levels;
    };
    // A full chain halves down to 1 by 1: 256, 128, 64, 32, 16, 8, 4, 2, 1 are 9 levels, and 64 by
    // 32 has 7. Divisor 512 ends at 1 by 1, where the chain is a single level.
    const Case cases[] = {
        {1, false, true, 256, 128, 1},
        {1, true, true, 256, 128, 9},
        {4, true, true, 64, 32, 7},
        {4, true, false, 64, 32, 1}, // full chain asked, levels not allowed
        {512, true, true, 1, 1, 1},
    };
    for (const Case& c : cases) {
        DXTexturePack set;
        set.sizeDivisor = c.divisor;
        set.allowMipLevels = c.allowMips;
        ASSERT_TRUE(set.LoadFromPack("rock", pack.Name(), ".tga", Device(), c.fullChain, -1, -1,
                                     TexturePoolManaged));
        Created created = Describe(set);
        EXPECT_EQ(created.width, c.width) << "divisor " << c.divisor;
        EXPECT_EQ(created.height, c.height) << "divisor " << c.divisor;
        EXPECT_EQ(created.levels, c.levels) << "divisor " << c.divisor << " chain " << c.fullChain;
    }
}

TEST_F(TextureSets, AReloadHoldsOneTextureAndAFailedOneLeavesTheSetEmpty)
{
    RenderPack pack("TexReload", {{"rock.tga", image.Tga()}}, false);
    DXTexturePack set;
    ASSERT_TRUE(set.LoadFromPack("rock", pack.Name(), ".tga", Device(), false, -1, -1, 1));
    // Load repeats the creation from the stored fields. The old texture is replaced, not joined by
    // a second one.
    ASSERT_TRUE(set.Load());
    EXPECT_EQ(set.textures.size(), 1u);
    EXPECT_NE(set.GetCurrentTexture(), nullptr);

    // The pack has no such entry. The texture of the earlier load is dropped as well, so a failed
    // reload does not keep showing the old image.
    set.name = "gone";
    EXPECT_FALSE(set.Load());
    EXPECT_TRUE(set.textures.empty());
    EXPECT_EQ(set.GetCurrentTexture(), nullptr);
}

TEST_F(TextureSets, CubeMapsRenderTargetsFilesAndFolders)
{
    RenderPack pack("TexKinds", {{"sky.dds", ImageFixture(32, 32, 0xFF102030u).CubeDds()}}, false);
    DXTexturePack cube;
    ASSERT_TRUE(cube.LoadCubeFromPack("sky", pack.Name(), ".dds", Device()));
    Created c = Describe(cube);
    EXPECT_EQ(c.type, D3DRTYPE_CUBETEXTURE);
    EXPECT_EQ(c.width, 32u);
    EXPECT_EQ(c.pool, D3DPOOL_MANAGED);

    // A render target has no source image, so device, flag and size are set by hand and no front
    // end is called. Direct3D 9 allows render targets only in the default pool.
    DXTexturePack target;
    target.device = Device();
    target.renderTarget = true;
    target.width = 40;
    target.height = 24;
    ASSERT_TRUE(target.Load());
    c = Describe(target);
    EXPECT_EQ(c.width, 40u);
    EXPECT_EQ(c.height, 24u);
    EXPECT_EQ(c.levels, 1u);
    EXPECT_EQ(c.usage, static_cast<DWORD>(D3DUSAGE_RENDERTARGET));
    EXPECT_EQ(c.pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(c.format, D3DFMT_A8R8G8B8);
    target.ReleaseTextures();
    EXPECT_EQ(target.GetCurrentTexture(), nullptr);

    // This file lies outside any pack, so the test removes it itself once it is loaded.
    ASSERT_TRUE(WriteFixtureFile("cursor.tga", ImageFixture(32, 32).Tga()));
    DXTexturePack file;
    EXPECT_TRUE(file.LoadFromFile("cursor", "", ".tga", Device()));
    c = Describe(file);
    EXPECT_EQ(c.width, 32u);
    EXPECT_EQ(c.pool, D3DPOOL_MANAGED);
    std::remove("cursor.tga");

    RenderPack folder("TexWork", {{"ground.png", image.Png()}}, true);
    // With loose files off, the directory lookup still finds the image in the folder. The 128 by
    // 64 asked for replaces its own 256 by 128.
    SetPackLooseFiles(false);
    DXTexturePack* fromFolder = GetTexturePackFromDirectory(Device(), "ground", "TexWork", ".png", 128, 64);
    ASSERT_NE(fromFolder, nullptr);
    c = Describe(*fromFolder);
    EXPECT_EQ(c.width, 128u);
    EXPECT_EQ(c.height, 64u);
    EXPECT_EQ(c.pool, D3DPOOL_SCRATCH);
    // The lookup hands back a set that is in no list, so the caller deletes it.
    delete fromFolder;
}

TEST_F(TextureSets, LookupsAppendNewSetsInOrder)
{
    RenderPack pack("TexLookup", {{"grass.dds", image.Dds()}, {"rock.dds", image.Dds()}}, false);
    std::vector<DXTexturePack*> list;
    // Divisor 4 gives 64 by 32, and the last argument asks for the full chain, hence 7 levels
    // below. The next call passes 1 and false and gets 256 wide with one level.
    EXPECT_EQ(GetTextureIndexPack(Device(), list, "grass", pack.Name(), ".dds", true, true, 4, true), 0);
    EXPECT_EQ(GetTextureIndexPack(Device(), list, "rock", pack.Name(), ".dds", true, true, 1, false), 1);
    // Answered from the list by a name that differs only in case; the pack and extension given
    // here are not used.
    EXPECT_EQ(GetTextureIndexPack(Device(), list, "Grass", "Elsewhere", ".png", false, true, 1, true), 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(Describe(*list[0]).width, 64u);
    EXPECT_EQ(Describe(*list[0]).levels, 7u);
    EXPECT_EQ(Describe(*list[1]).width, 256u);
    EXPECT_EQ(Describe(*list[1]).levels, 1u);
    EXPECT_EQ(Describe(*list[1]).pool, D3DPOOL_MANAGED);

    DXTexturePack* scratch = GetTexturePack(Device(), "rock", pack.Name(), ".dds", 32, 16);
    ASSERT_NE(scratch, nullptr);
    EXPECT_EQ(Describe(*scratch).pool, D3DPOOL_SCRATCH);
    EXPECT_EQ(Describe(*scratch).width, 32u);
    delete scratch;
    for (DXTexturePack* set : list)
        delete set;
}

TEST_F(TextureSets, DamagedImagesAreReportedOnlyFor2DPackLoads)
{
    ReportCapture reports;
    // 300 equal bytes, so the entry is found and read but is no image. Two loads fail and a single
    // text is expected: the cube load fails without a report.
    std::vector<uint8_t> damaged(300, 0x5A);
    RenderPack pack("TexDamaged", {{"bad.dds", damaged}, {"sky.dds", damaged}}, false);
    DXTexturePack flat;
    EXPECT_FALSE(flat.LoadFromPack("bad", pack.Name(), ".dds", Device(), false, -1, -1, 1));
    EXPECT_TRUE(flat.textures.empty());
    DXTexturePack cube;
    EXPECT_FALSE(cube.LoadCubeFromPack("sky", pack.Name(), ".dds", Device()));
    EXPECT_EQ(reports.Take(), Texts{"DX Error Invalid Data."});
}

// A load reads its image before it waits for the device lock: the file can
// go while the lock is held elsewhere and the texture is still made.
TEST_F(TextureSets, TheImageIsReadOutsideTheDeviceLock)
{
    RenderPack pack("TexLock", {{"late.tga", image.Tga()}}, true);
    // The pack is written loose so that its entry is a plain file the test can delete.
    const char* path = "Base\\TexLock\\late.tga";
    std::atomic<int> result{-1};
    DXTexturePack set;
    // Declared outside the locked block so that the join comes after the lock is released.
    std::thread loader;
    {
        YScopedLock hold(DeviceLock());
        loader = std::thread([&] {
            result = set.LoadFromPack("late", "TexLock", ".tga", Device(), false, -1, -1, 1) ? 1 : 0;
        });
        // Time for the loader to read the file and arrive at the lock. It has to stay below
        // DeviceLockWaitMs, or the loader would give up waiting and set the result.
        Sleep(500);
        EXPECT_EQ(result.load(), -1) << "creation waits for the device lock";
        // With the file gone, the texture made after the lock is released can only come from bytes
        // already in memory.
        EXPECT_EQ(std::remove(path), 0);
    }
    // The loader writes to set, so the test looks at it only after the join.
    loader.join();
    EXPECT_EQ(result.load(), 1);
    EXPECT_EQ(Describe(set).width, 256u);
}

// A loader thread waits for the device lock only as long as the other
// threads do: while the main thread keeps it (a lost device not yet reset)
// the load stops waiting after the bound, and the set, kept without a
// texture, waits for the main thread's frame, which makes it.
TEST_F(TextureSets, ALoaderLeavesTheTextureForALaterFrameWhenTheDeviceLockStaysTaken)
{
    RenderPack pack("TexBusy", {{"busy.tga", image.Tga()}}, true);
    std::atomic<int> result{-1};
    DXTexturePack set;
    const auto start = std::chrono::steady_clock::now();
    {
        YScopedLock hold(DeviceLock());
        std::thread loader([&] {
            result = set.LoadFromPack("busy", "TexBusy", ".tga", Device(), false, -1, -1, 1) ? 1 : 0;
        });
        // Joined while the lock is still held, so the load has to end by its own time limit;
        // without one the test would hang here.
        loader.join();
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(result.load(), 1) << "the set is kept";
    EXPECT_EQ(set.GetCurrentTexture(), nullptr);
    // 100 ms less allows for coarse timers, 3000 ms more for a slow machine.
    EXPECT_GE(waited, std::chrono::milliseconds(DeviceLockWaitMs - 100));
    EXPECT_LT(waited, std::chrono::milliseconds(DeviceLockWaitMs + 3000));
    EXPECT_EQ(WaitingTextureCount(), 1u);

    // Runs on this thread with the lock free again, so the texture is made here and the count
    // returns to 0.
    CreateWaitingTextures();
    EXPECT_EQ(WaitingTextureCount(), 0u);
    EXPECT_EQ(Describe(set).width, 256u) << "made from what the load read";
    EXPECT_TRUE(set.LoadFromPack("busy", "TexBusy", ".tga", Device(), false, -1, -1, 1)) << "once the lock is free";
    EXPECT_EQ(Describe(set).width, 256u);
    EXPECT_EQ(WaitingTextureCount(), 0u);
}

// Through the lookup the meshes, trees and world use: the waiting set keeps
// its place in the list; one deleted while it waits leaves the waiting sets.
TEST_F(TextureSets, AWaitingSetKeepsItsPlaceInTheListAndOneDeletedStopsWaiting)
{
    RenderPack pack("TexWait", {{"wait.tga", image.Tga()}, {"gone.tga", image.Tga()}}, true);
    ReportCapture reports;
    std::vector<DXTexturePack*> list;
    // Neither the -1 of a failed lookup nor a valid index, so the check for 0 below shows that the
    // call set it.
    int32_t index = -2;
    {
        // While the holder lives this thread cannot get the device lock, so both loads below end
        // up waiting.
        DeviceLockHolder holder;
        index = GetTextureIndexPack(Device(), list, "wait", "TexWait", ".tga", false, true, 1, true);
        auto gone = std::make_unique<DXTexturePack>();
        EXPECT_TRUE(gone->LoadFromPack("gone", "TexWait", ".tga", Device(), false, -1, -1, 1));
        EXPECT_EQ(WaitingTextureCount(), 2u);
        // Deleting the set must take it out of the waiting sets; CreateWaitingTextures would
        // otherwise reach a set that no longer exists.
        gone.reset();
        EXPECT_EQ(WaitingTextureCount(), 1u);
        // Without the lock it makes nothing and leaves the remaining set waiting for a later call.
        CreateWaitingTextures();
        EXPECT_EQ(WaitingTextureCount(), 1u) << "still without the lock";
    }
    // The lookup counts a waiting set as loaded and hands out its index at once. The texture
    // appears later in the same set, so an index stored by a caller stays good.
    ASSERT_EQ(index, 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->GetCurrentTexture(), nullptr);
    CreateWaitingTextures();
    EXPECT_EQ(Describe(*list[0]).width, 256u);
    // Waiting for the lock is not a failure, so no text is reported although the lookup was made
    // without a texture to show.
    EXPECT_TRUE(reports.Take().empty());
    for (DXTexturePack* set : list)
        delete set;
}
