// The sample world generator: the world it makes lies where the client's
// offline start puts the player, its ground and water are what a player
// needs there, and its files read back through the client's portable
// readers. (Decoding the bitmaps and creating textures and effects need the
// device: sample_world_win32_test.cpp.)
#include "sample_world/sample_world.h"

#include "audio/ogg_stream.h"
#include "core/files/memory_file.h"
#include "core/files/packer.h"
#include "core/game_options.h"
#include "data/game_data.h"
#include "environment/ambient/ambient_definitions.h"
#include "render/font/font.h"
#include "render/font/texcoord_file.h"
#include "render/textures/image_size.h"
#include "world/position.h"
#include "world/zones/zone_file.h"
#include "support/writers/pack_writer.h"
#include "support/sample_set.h"
#include "ui/interface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace {

// Looks through the built set for the first pack of that name and returns a pointer into the set,
// not a copy. It is null when no pack matches, so callers assert on it before use.
const SamplePack* FindPack(const char* name)
{
    for (const SamplePack& pack : BuiltSampleSet().packs) {
        if (pack.name == name)
            return &pack;
    }
    return nullptr;
}

// Sectors are numbered row by row, 80 to a row, each 512 cells on a side. Cell 15 of sector 452 is
// world x 52 * 512 + 15 = 26639, and cell 342 of it is world z 5 * 512 + 342 = 2902.
int32_t WorldCellX(int32_t sector, int32_t x) { return (sector % 80) * 512 + x; }
int32_t WorldCellZ(int32_t sector, int32_t z) { return (sector / 80) * 512 + z; }

} // namespace

TEST(SampleWorldGenerator, TheOfflineStartAndEveryFirstCrossingLieInsideTheWorld)
{
    // Where the settings' offline start puts the player.
    GameOptions defaults;
    // Copies, because NormalizePosition rewrites the sector and both offsets in place.
    int32_t sector = defaults.offlineSector;
    float x = defaults.offlineX, z = defaults.offlineZ;
    ASSERT_TRUE(NormalizePosition(sector, x, z));
    EXPECT_EQ(sector, SampleStartSector);
    EXPECT_EQ(x, SampleStartX);
    EXPECT_EQ(z, SampleStartZ);

    // The grid around it and one more sector each way, which the first
    // crossing of a sector edge loads.
    const std::vector<int32_t> zones = SampleZoneNumbers();
    for (int32_t dz = -2; dz <= 2; ++dz) {
        for (int32_t dx = -2; dx <= 2; ++dx) {
            // The corners of the five by five square are left out, which leaves 21 sectors.
            // Crossing one edge moves the grid along one axis only; a corner would need a crossing
            // on both.
            if (std::abs(dx) == 2 && std::abs(dz) == 2)
                continue;
            // One row up or down is 80 sector numbers away, one column is 1.
            const int32_t s = sector + dz * 80 + dx;
            const ZoneLocation at = LocateSectorInZone(s, 80, 40, 512);
            EXPECT_NE(std::find(zones.begin(), zones.end(), at.zone), zones.end()) << "sector " << s;
        }
    }
}

TEST(SampleWorldGenerator, GroundIsDryAtTheStartWetInTheLakeAndVaried)
{
    const int32_t sx = WorldCellX(SampleStartSector, 15), sz = WorldCellZ(SampleStartSector, 342);
    const int32_t startWater = SampleWaterTenths(sx, sz);
    // Dry means either no water at all or a water level under the ground: ground at 120 tenths
    // over water at 100 passes.
    EXPECT_TRUE(startWater == SampleNoWater || startWater < SampleGroundTenths(sx, sz));
    EXPECT_EQ(SampleSurfaceId(sx, sz), 3) << "the start is a cobbled square";
    // The bed must lie below the surface, so that the lake has some depth at this cell.
    EXPECT_LT(SampleGroundTenths(SampleLakeX, SampleLakeZ), SampleLakeLevelTenths);
    EXPECT_EQ(SampleWaterTenths(SampleLakeX, SampleLakeZ), SampleLakeLevelTenths);
    EXPECT_EQ(SampleSurfaceId(SampleLakeX, SampleLakeZ), 102);

    // Over the start's grid: hills of some height, only surfaces the game
    // data knows, and several of them.
    int32_t lowest = INT32_MAX, highest = INT32_MIN;
    std::set<int32_t> surfaces;
    // 768 cells each way make a square of 1536, three sectors wide, centred on the start. Every
    // third cell is sampled, 512 by 512 samples in all.
    for (int32_t z = sz - 768; z < sz + 768; z += 3) {
        for (int32_t x = sx - 768; x < sx + 768; x += 3) {
            lowest = std::min(lowest, SampleGroundTenths(x, z));
            highest = std::max(highest, SampleGroundTenths(x, z));
            surfaces.insert(SampleSurfaceId(x, z));
        }
    }
    EXPECT_GT(highest - lowest, 100) << "at least 10 units between the lowest and highest ground";
    EXPECT_GE(surfaces.size(), 7u);
    for (int32_t id : surfaces)
        EXPECT_TRUE(GameData().IsKnownSurface(id)) << id;
}

TEST(SampleWorldGenerator, FilesReadThroughTheClientsPortableReaders)
{
    size_t images = 0;
    size_t sounds = 0;
    size_t definitions = 0;
    for (const SamplePack& pack : BuiltSampleSet().packs) {
        for (const PackFixtureFile& file : pack.files) {
            // The extension, dot included, picks the reader, and a file with another extension is
            // passed over. Each name needs a dot: without one rfind returns npos and substr
            // throws.
            const std::string ext = file.name.substr(file.name.rfind('.'));
            if (ext == ".dds" || ext == ".png" || ext == ".tga") {
                ImageSize size;
                EXPECT_TRUE(ReadImageSize(file.data.data(), file.data.size(), size)) << file.name;
                EXPECT_GT(size.width, 0u) << file.name;
                ++images;
            } else if (ext == ".texcoord") {
                float glyphs[FontGlyphCount][4];
                // The reader returns how many glyph records it read, so a short file fails here.
                EXPECT_EQ(ReadTexcoordFile(file.data.data(), file.data.size(), glyphs),
                          static_cast<int32_t>(FontGlyphCount))
                    << file.name;
            } else if (ext == ".ogg") {
                // The theme is stereo; everything else may play in 3D.
                OggMemoryBlock block;
                // The block only points at the pack's bytes. The stream is declared after it and
                // so is destroyed first.
                block.data = file.data.data();
                block.size = file.data.size();
                OggStream stream;
                ASSERT_TRUE(stream.Open(block)) << file.name;
                EXPECT_EQ(stream.Channels(), file.name == std::string(SampleThemeName) + ".ogg" ? 2 : 1) << file.name;
                // Longer than a twentieth of a second: at 44100 frames a second, more than 2205
                // frames.
                EXPECT_GT(stream.TotalFrames(), stream.Rate() / 20) << file.name;
                ++sounds;
            } else if (ext == ".sns") {
                // Every one-shot a definition names is a sound of the pack.
                YMemoryFile reader(file.name.c_str(), file.data.data(), static_cast<int32_t>(file.data.size()),
                                   false);
                AmbientSoundParams params;
                AmbientOneShots oneShots;
                ReadAmbientDefinitions(reader, params, oneShots);
                EXPECT_GT(params.factor, 0) << file.name;
                EXPECT_FALSE(oneShots.picks.empty()) << file.name;
                for (const YTextLong& name : oneShots.names) {
                    // The definitions name sounds without an extension, while the pack's files
                    // carry one.
                    const std::string ogg = std::string(name.c_str()) + ".ogg";
                    EXPECT_TRUE(std::any_of(pack.files.begin(), pack.files.end(),
                                            [&](const PackFixtureFile& f) { return f.name == ogg; }))
                        << ogg;
                }
                ++definitions;
            }
        }
    }
    // The interface's five, the theme, the splash, seven loops, three
    // one-shots and a bed of every biome, time of day and season.
    EXPECT_EQ(sounds, 7u + 7u + 3u + 64u);
    // One definition for each bed, the same 64 as the last term of the sound count, which comes to
    // 81.
    EXPECT_EQ(definitions, 64u);
    ImageSize cursor;
    const std::vector<PackFixtureFile>& working = BuiltSampleSet().workingFolderFiles;
    ASSERT_EQ(working.size(), 1u);
    EXPECT_TRUE(ReadImageSize(working[0].data.data(), working[0].data.size(), cursor));
    EXPECT_EQ(cursor.width, 32u);
    // A lower bound of 149, so further pictures can join the set without a change here.
    EXPECT_GE(images, 4u * 32 + 1 + 18 + 2) << "surfaces, water, zone bitmaps and font textures";

    // The lake's sector gets its water from the zone file; the start's
    // neighbour to the west has none.
    const SamplePack* zone = FindPack("Zone");
    ASSERT_NE(zone, nullptr);
    for (const PackFixtureFile& file : zone->files) {
        if (file.name != "106.ywf")
            continue;
        const ZoneLocation lake = LocateSectorInZone(SampleStartSector, 80, 40, 512);
        std::vector<WaterChunk> chunks;
        // One buffer takes the vertices of all chunks; each chunk finds its own through
        // firstVertex and vertexCount.
        std::vector<uint8_t> vertices;
        EXPECT_TRUE(ReadZoneWater(file.data.data(), file.data.size(), lake.x0, lake.z0, 512, chunks, vertices));
        // The lake, then the waterfall beside the start.
        ASSERT_EQ(chunks.size(), 2u);
        // Chunk bounds are measured from the sector's corner, so the lake's world cell is reduced
        // modulo 512 first.
        EXPECT_LE(chunks[0].bounds.minimum.x, SampleLakeX % 512);
        EXPECT_GE(chunks[0].bounds.maximum.x, SampleLakeX % 512);
        // The generator counts heights in tenths, the chunk in whole units.
        EXPECT_EQ(chunks[0].bounds.minimum.y, SampleLakeLevelTenths / 10.0f);
        const WaterChunk& fall = chunks[1];
        EXPECT_EQ(fall.bounds.minimum.x, static_cast<float>(SampleWaterfallX % 512));
        EXPECT_EQ(fall.bounds.minimum.z, static_cast<float>(SampleWaterfallZ % 512));
        EXPECT_EQ(fall.bounds.maximum.y - fall.bounds.minimum.y, 14.0f) << "falls 14 units";
        // Six vertices for each sheet.
        EXPECT_EQ(fall.vertexCount, 24u) << "four sheets";
        // Eight points for each puff.
        EXPECT_EQ(fall.sprayPoints.size(), 96u) << "twelve mist puffs";
        // The foot meets the lake's surface, and the mist rises from above
        // the water and the ground before the sheet's face (-z): a foot on
        // the lake's bed hides every puff under the surface.
        EXPECT_EQ(fall.bounds.minimum.y, SampleLakeLevelTenths / 10.0f) << "the foot on the lake";
        // The world cell of the sector's corner, to which the spray points' offsets are added. A
        // waterfall at 27000 would lie in the sector that begins at 26624.
        const int32_t sectorX = SampleWaterfallX - SampleWaterfallX % 512;
        const int32_t sectorZ = SampleWaterfallZ - SampleWaterfallZ % 512;
        size_t buried = 0;
        for (const YVector3& p : fall.sprayPoints) {
            // Rounded down before the cast, which alone would round toward zero: an offset of -0.5
            // belongs to cell -1 in the neighbouring sector, not to cell 0.
            const int32_t cellX = sectorX + static_cast<int32_t>(std::floor(p.x));
            const int32_t cellZ = sectorZ + static_cast<int32_t>(std::floor(p.z));
            const float tenths = p.y * 10.0f;
            // A point must pass all three tests: above the ground, above the water, and on the -z
            // side of the sheet.
            const bool clear = tenths > static_cast<float>(SampleGroundTenths(cellX, cellZ)) &&
                               tenths > static_cast<float>(SampleWaterTenths(cellX, cellZ)) &&
                               p.z < fall.bounds.minimum.z;
            // Counted rather than expected one by one, so a misplaced waterfall gives a single
            // message with the number of bad points.
            buried += clear ? 0 : 1;
        }
        EXPECT_EQ(buried, 0u) << "spray points under the ground or the water, or behind the sheet";
        // The chunks lie back to back in the buffer, and firstVertex counts vertices, not bytes.
        // After a lake of 6 vertices the fall would begin at 6 and the buffer hold 30 times
        // WaterVertexSize bytes.
        EXPECT_EQ(fall.firstVertex, chunks[0].vertexCount);
        EXPECT_EQ(vertices.size(), (chunks[0].vertexCount + fall.vertexCount) * WaterVertexSize);
        const ZoneLocation west = LocateSectorInZone(SampleStartSector - 1, 80, 40, 512);
        // Both still hold the lake sector's result, so they are emptied before being filled again.
        chunks.clear();
        vertices.clear();
        // A sector without water is still a successful read.
        EXPECT_TRUE(ReadZoneWater(file.data.data(), file.data.size(), west.x0, west.z0, 512, chunks, vertices));
    }
}

TEST(SampleWorldGenerator, WritesArchivesWhereTheClientLooksAndStampsTheFolder)
{
    ScratchFolder scratch;
    const std::string folder = scratch.Path() + "run";
    // Nothing has been written there yet, so the folder must not pass as current; the same
    // question is asked again after the write.
    EXPECT_FALSE(SampleSetIsCurrent(folder));
    std::string error;
    ASSERT_TRUE(WriteSampleSet(BuiltSampleSet(), folder, error)) << error;
    EXPECT_TRUE(SampleSetIsCurrent(folder));
    for (const SamplePack& pack : BuiltSampleSet().packs) {
        CYPacker archive((folder + "/Data/" + pack.name + ".ysip").c_str());
        ASSERT_TRUE(archive.IsOpen()) << pack.name;
        // Load hands back a buffer that the caller owns and frees with delete[].
        uint8_t* data = nullptr;
        uint32_t size = 0;
        EXPECT_EQ(archive.Load(pack.files.front().name.c_str(), data, size), PackErrorNone);
        // Stops before the copy below would read through a null pointer.
        ASSERT_NE(data, nullptr) << pack.name;
        // Compares the first file of each pack byte for byte, which needs every pack to hold at
        // least one file.
        EXPECT_EQ(std::vector<uint8_t>(data, data + size), pack.files.front().data) << pack.name;
        delete[] data;
    }
    EXPECT_TRUE(std::filesystem::exists(folder + "/cursor.tga"));

    // A set of another version is made again.
    std::ofstream(folder + "/" + SampleStampName, std::ios::trunc) << (SampleSetVersion + 1) << "\n";
    // The temporary stream above is destroyed at the end of its statement, which flushes and
    // closes the stamp before it is read here.
    EXPECT_FALSE(SampleSetIsCurrent(folder));
}

TEST(SampleWorldGenerator, EveryFontTheInterfaceLoadsIsThereAndItsCaptionsFitTheirButtons)
{
    const SamplePack* pack = FindPack("Font");
    ASSERT_NE(pack, nullptr);
    // Finds a file of the font pack by its full name; null when it is not there, which the
    // assertions below turn into a message with the font and the scale.
    auto entry = [&](const std::string& name) -> const std::vector<uint8_t>* {
        for (const PackFixtureFile& file : pack->files) {
            if (file.name == name)
                return &file.data;
        }
        return nullptr;
    };
    // The login buttons' captions and widths at 100 percent: the normal
    // font draws them.
    const std::pair<const char*, float> captions[] = {
        {"Play Peace (PvE)", 128}, {"Play War (PvP)", 128},        {"Options", 128},
        {"Bind Keys", 128},        {"Exit", 128},                  {"Link To Yorvu Account", 220},
        {"Create Yorvu Account", 220}, {"Cancel", 128},
    };
    // Collects the distinct font names over all scales, for the count at the end.
    std::set<std::string> names;
    // Steps of half a percent, 201 scales in all. A float holds halves exactly, so the loop does
    // reach 200.
    for (float scale = 100.0f; scale <= 200.0f; scale += 0.5f) {
        // A new interface for each scale, since the scale decides which fonts CreateFonts picks.
        DXInterface ui(scale);
        ui.CreateFonts();
        for (DXFont* font : {ui.normalFont, ui.largeFont, ui.smallFont}) {
            const std::string name = font->name.c_str();
            names.insert(name);
            const std::vector<uint8_t>* texcoord = entry(name + ".texcoord");
            const std::vector<uint8_t>* texture = entry(name + ".tga");
            ASSERT_NE(texcoord, nullptr) << name << " at " << scale;
            ASSERT_NE(texture, nullptr) << name << " at " << scale;
            // Glyphs as the font measures them at the texture size it
            // loads with.
            font->glyphRecords = ReadTexcoordFile(texcoord->data(), texcoord->size(), font->glyphs);
            ASSERT_EQ(font->glyphRecords, FontGlyphCount) << name;
            // No texture is loaded here, so the sizes the measuring relies on are set by hand.
            // This must come before Advance, LineHeight and GetTextWidth are asked.
            font->textureSize = DXFont::TextureSizeFor(font->size);
            font->textureDivisor = 1.0f;
            EXPECT_GE(font->Advance('A'), 5.0f) << name << " at " << scale;
            EXPECT_GE(font->LineHeight(), 12.0f) << name << " at " << scale;
            ImageSize size;
            ASSERT_TRUE(ReadImageSize(texture->data(), texture->size(), size)) << name;
            EXPECT_EQ(size.width, size.height) << name;
        }
        // Runs after the font loop, because the normal font has no glyphs to measure until that
        // loop has filled them in. A button grows with the scale: 128 wide at 100 percent, 192 at
        // 150.
        for (const auto& caption : captions)
            EXPECT_LE(ui.normalFont->GetTextWidth(caption.first, true), caption.second * scale / 100.0f)
                << caption.first << " at " << scale;
    }
    // Both ends count: sizes 10 to 14 would make 5 names. A size that no scale picks, or one
    // outside the range, changes the number.
    EXPECT_EQ(names.size(), static_cast<size_t>(SampleBookmanLargest - SampleBookmanSmallest + 1));
}
