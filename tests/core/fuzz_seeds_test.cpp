// Writes the fuzz targets' seed corpora (tests/fuzz/corpus/<target>/) from
// the fixture writers. Run on demand, natively:
//   build-native/tests/core_tests --gtest_also_run_disabled_tests --gtest_filter='FuzzSeeds.*'
#include "support/writers/character_file_writer.h"
#include "support/writers/csv_writer.h"
#include "support/writers/font_writer.h"
#include "support/writers/image_writer.h"
#include "support/writers/message_builder.h"
#include "support/writers/mesh_writer.h"
#include "support/writers/pack_writer.h"
#include "support/writers/record_writer.h"
#include "support/tree_fixture.h"
#include "support/writers/zone_writer.h"
#include "support/test_paths.h"
#include "formats/ogg_writer.h"

#include "actions/keys/key_binding_file.h"
#include "core/byte_writer.h"
#include "data/records/social_records.h"
#include "data/records/town_record.h"
#include "net/message_frame.h"
#include "sample_world/sample_world.h"
#include "ui/files/layout_file.h"
#include "ui/files/options_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Writes one seed to corpus/target/name, so a name must be used once per target. The ASSERT needs
// a void function and leaves only this helper: after a failed write the calling test is marked
// failed but goes on to its next seed.
void WriteSeed(const char* target, const char* name, const Bytes& bytes)
{
    fs::path folder = fs::path(TestPath("YORVU_SOURCE_DIR")) / "tests" / "fuzz" / "corpus" / target;
    // Creates the missing parents too, and an existing folder is no error, so the seeds can be
    // written again over an earlier run.
    fs::create_directories(folder);
    ASSERT_TRUE(WriteFixtureFile((folder / name).string(), bytes));
}

// Takes the characters without a terminating zero, so "abc" gives three bytes. A literal passed
// here ends at its first zero character, because std::string is built from a plain pointer.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Gives the text back to back, with nothing between the copies; a count of zero or less gives no
// bytes.
Bytes Repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return Text(all);
}

// The selector byte a target reads first, then the bytes.
Bytes Selected(uint8_t selector, const Bytes& bytes)
{
    // The parentheses matter: they make one byte holding the selector, while braces would make two
    // bytes, 1 and the selector.
    Bytes all(1, selector);
    all.insert(all.end(), bytes.begin(), bytes.end());
    return all;
}

// Puts the parts end to end in the order given, with no length or separator between them. An empty
// part adds nothing, so a reader must find the borders from the bytes themselves.
Bytes Joined(const std::vector<Bytes>& parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

// Seeds for targets that take a file or message as it stands, so nothing is put before the bytes
// here, unlike the tests below that use Selected.
TEST(FuzzSeeds, DISABLED_Write)
{
    // The save files: whole, short and of another version.
    GameOptions options;
    options.uiScale = 150.0f;
    const Bytes optionsFile = WriteOptionsRecord(options);
    WriteSeed("options_file_fuzz", "whole", optionsFile);
    // Keeps the first 40 bytes, so the file ends early. The record must be at least that long, or
    // the end iterator would lie outside the vector.
    WriteSeed("options_file_fuzz", "short", Bytes(optionsFile.begin(), optionsFile.begin() + 40));
    HudLayout layout;
    layout.slotX[0] = 400.0f;
    layout.openFlags[3] = 1;
    const Bytes layoutFile = WriteLayoutRecord(layout);
    WriteSeed("layout_file_fuzz", "whole", layoutFile);
    WriteSeed("layout_file_fuzz", "short", Bytes(layoutFile.begin(), layoutFile.begin() + 423));
    // The new U32 takes the place of the first four bytes and the rest is copied from byte 4, so
    // the length stays that of the whole file and only the version differs.
    WriteSeed("layout_file_fuzz", "other_version", Joined({ByteWriter().U32(20200903).Release(),
                                                           Bytes(layoutFile.begin() + 4, layoutFile.end())}));

    // Message frame: what a reader thread holds after reading a message.
    ASSERT_TRUE(SetScrambleKey("FuzzScrambleKey0123"));
    // Reached only if the key was accepted: the ASSERT above ends the test otherwise, with the
    // options and layout seeds already written and none of those below.
    Bytes ping = BuildMessage(3, ByteWriter().U32(77));
    Bytes big = BuildMessage(92, Text(std::string(900, 'a')));
    // Holds the two messages above and a third without a body, so one bundle mixes a short, a long
    // and an empty message.
    Bytes bundle = BuildBundle({ping, big, BuildMessage(1)});
    WriteSeed("message_frame_fuzz", "keep_alive", BuildMessage(1));
    WriteSeed("message_frame_fuzz", "ping", ping);
    WriteSeed("message_frame_fuzz", "packed", PackedCopy(big));
    WriteSeed("message_frame_fuzz", "bundle", PackedCopy(bundle));

    // Packs and LZW.
    std::vector<PackFixtureFile> files = {{"readme.txt", Text("hello pack")},
                                          {"data_object_client.csv", Repeated("1,2,3,abc\n", 40)},
                                          {"empty.bin", {}}};
    // Two versions times three compressions give six archives of the same three files, among them
    // a 400-byte one of repeated lines and one with no bytes at all.
    for (uint8_t version : {1, 2})
        for (uint8_t compression : {PackFixtureStored, PackFixtureZlib, PackFixtureLzw}) {
            // std::to_string turns the uint8_t into an int and so writes digits: version 2 gives a
            // name starting with "v2_c". Both numbers are needed in the name to keep the six seeds
            // apart.
            std::string name = "v" + std::to_string(version) + "_c" + std::to_string(compression);
            WriteSeed("pack_fuzz", name.c_str(), BuildPackArchive(files, version, compression).bytes);
        }
    // Thirty copies of nine letters make 270 bytes, and sixty copies of twenty characters below
    // make 1200. The last argument of LzwEncode is the number after the w in the seed's name.
    WriteSeed("lzw_fuzz", "text_w12", LzwEncode(Repeated("abcabcabd", 30), 12));
    WriteSeed("lzw_fuzz", "reset_w9", LzwEncode(Repeated("the quick brown fox ", 60), 9));

    // Text readers.
    WriteSeed("text_readers_fuzz", "csv", Text("id,name,x\r\n5,,7\n-1,\"quoted, text\",3\n"));
    // Besides a plain number key, this has a key of a digit and a letter, a second tab within the
    // text, a line with no tab and an empty line, so each of these odd lines is in the corpus from
    // the start.
    WriteSeed("text_readers_fuzz", "mess",
              Text("/ comment\n12\tFirst^Second^Third\n7a\ttab\tinside\nno tab line\n\nafter\n"));
    WriteSeed("text_readers_fuzz", "tokens", Text("/ comment\nvalue\tsecond\n\tleading\n"));

    // Protocol configuration.
    WriteSeed("protocol_config_fuzz", "good",
              Text("# test values\nscramble_key=ABCDEFGHIJKLMNOPQRS\npassword_salt=abcdefghijkl\n"
                   "ticket_user_data=01020304\n"));
}

// Seeds for targets that serve several readers. Selected puts the reader's number in front, and
// the numbers must follow the order in which the target chooses its readers: if that order
// changes, the old seeds reach the wrong reader. The world message seeds are the exception and
// start with the message itself.
TEST(FuzzSeeds, DISABLED_WriteReaders)
{
    // Game-data databases: loader selector, then the file.
    ObjectClassCsv barrel;
    barrel.classID = "10";
    barrel.catID = "4";
    barrel.className = "barrel_oak";
    barrel.displayName = "Oak Barrel";
    barrel.rClassID = "11";
    barrel.conMode = "1";
    // Copies the barrel's row, so every column but the two set below keeps its value, and the
    // display name "Oak Barrel" appears in both rows.
    ObjectClassCsv sign = barrel;
    // The same class id opens the row of the signs seed below, as the barrel's id 10 opens the
    // attachment rows.
    sign.classID = "11844";
    sign.className = "sign_board";
    WriteSeed("csv_database_fuzz", "object_classes",
              Selected(0, CsvBytes({CsvHeader(16), barrel.Row(), sign.Row()}, "\r\n")));
    WriteSeed("csv_database_fuzz", "attachments",
              Selected(1, CsvBytes({CsvHeader(5), {"10", "11", "0.5", "-1.25", "2e1"},
                                    {"10", "12", "0", "0", "0"}})));
    WriteSeed("csv_database_fuzz", "signs",
              Selected(2, CsvBytes({CsvHeader(7), {"11844", "a", "b", "1.5", "0.1", "2", "-0.25"}})));
    EquipmentCsv sword;
    sword.classID = "10";
    sword.name = "sword";
    sword.SetBlock(1, {"0.1", "0.2", "0.3", "10", "20", "30"});
    // Block 1 holds plain numbers; this one mixes in a word, an exponent and an empty cell, so
    // that number parsing meets both kinds in a single row.
    sword.SetBlock(13, {"-1", "x", "1e3", "", "45.5", "-90"});
    WriteSeed("csv_database_fuzz", "equipment",
              Selected(3, CsvBytes({CsvHeader(86), sword.Row()})));

    // Zone files: the ".ywf" file for a sector, then the two bitmaps.
    const Bytes zoneFile = BuildZoneFile(SyntheticZone::WaterChunks());
    // Three bytes come between the selector and the zone file: the sector as a U16 and a U8. The
    // next seed uses the same zone file and changes only the sector.
    WriteSeed("zone_file_fuzz", "water_first_sector",
              Selected(0, Joined({ByteWriter().U16(3200).U8(1).Release(), zoneFile})));
    WriteSeed("zone_file_fuzz", "water_last_sector",
              Selected(0, Joined({ByteWriter().U16(3281).U8(1).Release(), zoneFile})));
    // Ground rises by 300 per step in x and by 1 per step in z, from -2400 at (0, 0) to 2115 at
    // (15, 15), so swapped axes would show. Cells whose x + z divides by three get water at -25:
    // (1, 2) does, with ground at -2098, and (1, 1) does not.
    GroundBitmapFixture ground(16);
    for (int32_t x = 0; x < 16; ++x)
        for (int32_t z = 0; z < 16; ++z)
            ground.SetLevels(x, z, (x - 8) * 300 + z, (x + z) % 3 == 0 ? -25 : GroundBitmapFixture::NoWater);
    // Side 16, an 8-cell sector at (4, 4), no extra pitch.
    const Bytes bitmapHead = ByteWriter().U8(15).U8(7).U8(4).U8(4).U8(0).Release();
    WriteSeed("zone_file_fuzz", "ground_bitmap", Selected(1, Joined({bitmapHead, ground.Bitmap().pixels})));
    SurfaceBitmapFixture surfaces(16);
    // Gives each of the 256 cells a value of its own: (2, 3) gets 35 and (15, 15) gets 255, the
    // largest that still fits the byte.
    for (int32_t x = 0; x < 16; ++x)
        for (int32_t z = 0; z < 16; ++z)
            surfaces.SetSurface(x, z, static_cast<uint8_t>(x * 16 + z));
    WriteSeed("zone_file_fuzz", "surface_bitmap", Selected(2, Joined({bitmapHead, surfaces.Bitmap().pixels})));

    // Wire records: record selector, then the record.
    ItemFixture item = SampleItem();
    item.name = "Oak Barrel";
    item.text2 = "sturdy";
    item.text3 = "third";
    item.owner = "Someone";
    item.description = "A barrel made of oak.";
    item.perm1 = "friends";
    item.perm2 = "tribe";
    WriteSeed("records_fuzz", "item", Selected(0, WriteItemMessage(item)));
    CompactItemFixture compact;
    compact.itemId = 5;
    compact.classId = 2155;
    compact.quantity = 3;
    compact.position = SamplePosition(3241);
    compact.text2 = "sturdy";
    compact.owner = "Someone";
    compact.description = "For sale.";
    WriteSeed("records_fuzz", "compact_item", Selected(1, WriteCompactItem(compact)));
    ObjectFixture object;
    // Takes the item filled in above with all its texts, so the object record carries long
    // variable parts and not just numbers.
    object.item = item;
    object.position = SamplePosition(3281);
    object.lightRange = 4.0f;
    WriteSeed("records_fuzz", "object", Selected(2, WriteObjectRecord(object)));
    // Kept until the end of the test: the net reader seed "vendor_history" wraps this same record
    // in a message.
    VendorHistoryFixture sale;
    sale.values[0] = 1;
    sale.values[2] = 4;
    sale.values[3] = 120;
    sale.text1 = "Oak Barrel";
    sale.text2 = "Buyer";
    WriteSeed("records_fuzz", "vendor_history", Selected(3, WriteVendorHistory(sale)));
    WriteSeed("records_fuzz", "scheme", Selected(4, WriteScheme(SampleScheme())));
    TribeHeader tribe;
    tribe.alignment = 2;
    tribe.banner = 3;
    tribe.value1 = 2;
    tribe.flag = 1;
    WriteSeed("records_fuzz", "tribe_header", Selected(5, WriteTribeHeader(tribe)));
    TownDetails town;
    town.stocks[0].amount = 40.5f;
    town.stocks[0].capacity = 100.0f;
    town.stocks[1] = {2156, 7.0f, 0.0f, 3, 9};
    WriteSeed("records_fuzz", "town_details", Selected(6, WriteTownDetails(town)));
    SocialEntry friendEntry;
    friendEntry.value1 = 9;
    TextCopy(friendEntry.name, "Friend");
    friendEntry.flags[0] = 1;
    WriteSeed("records_fuzz", "social_entry", Selected(7, WriteSocialEntry(friendEntry)));
    InfirmaryEntry patient;
    patient.value1 = 1;
    TextCopy(patient.name1, "Patient");
    TextCopy(patient.name2, "Healer");
    WriteSeed("records_fuzz", "infirmary_entry", Selected(8, WriteInfirmaryEntry(patient)));
    BuildingListRow building;
    building.id = 77;
    building.position = SamplePosition(3281);
    building.values[1] = 1;
    building.values[2] = 3;
    WriteSeed("records_fuzz", "building_row", Selected(9, WriteBuildingRow(building)));

    // World messages, whole: zone load, relocation and the terrain edits on
    // the target's grid around sector 3281.
    ByteWriter zoneLoad;
    // One number, then eight texts from "text 0" to "text 7", each written with a width of 64.
    // Their different endings tell the texts apart if a reader mixes up their order.
    zoneLoad.U32(800);
    for (int i = 0; i < 8; ++i)
        zoneLoad.Text(("text " + std::to_string(i)).c_str(), 64);
    WriteSeed("world_messages_fuzz", "zone_load", BuildMessage(32, zoneLoad));
    WriteSeed("world_messages_fuzz", "relocate",
              BuildMessage(137, ByteWriter().U32(42).U8(1).Zeros(3).U32(3281).F32(1.5f).F32(2.0f).F32(3.5f)));
    // After the sector, the U16 counts the entries that follow, here three of x, z and height. Two
    // of them lie on the opposite corners (0, 0) and (15, 15), the limits of a 16-cell side.
    // Change the count together with the entries.
    WriteSeed("world_messages_fuzz", "heights",
              BuildMessage(43, ByteWriter().U32(3281).U16(3).U8(0).U8(0)
                                   .U32(0).U32(0).F32(1.25f).U32(15).U32(15).F32(-2.0f)
                                   .U32(3).U32(4).F32(0.5f)));
    // Uses the same message number and entry layout as the heights; the U8 after the count, 1 here
    // and 0 there, sets the two apart.
    WriteSeed("world_messages_fuzz", "water_levels",
              BuildMessage(43, ByteWriter().U32(3281).U16(2).U8(1).U8(0)
                                   .U32(3).U32(3).F32(4.0f).U32(4).U32(5).F32(4.5f)));
    // The entries end in a whole number here, not a float. The last one, 0x1FF, is 511 and does
    // not fit one byte, so the corpus holds a value beyond that range.
    WriteSeed("world_messages_fuzz", "surfaces",
              BuildMessage(42, ByteWriter().U32(3281).U16(2).U8(0).U8(0)
                                   .U32(0).U32(15).U32(7).U32(8).U32(8).U32(0x1FF)));
    WriteSeed("world_messages_fuzz", "tree_added",
              BuildMessage(39, ByteWriter().U32(500).U32(3281).U16(5).U16(6).U8(2).Zeros(3)
                                   .F32(0.5f).F32(1.0f)));
    // The sector stands once before the list, while the single tree above has it after its id.
    // Both entries take 24 bytes, with zeros filling up after the U8; the second is zero
    // throughout, id included, but is still counted in the U16.
    WriteSeed("world_messages_fuzz", "trees_added",
              BuildMessage(40, ByteWriter().U16(2).Zeros(2).U32(3281)
                                   .U32(501).Zeros(4).U16(1).U16(2).U8(3).Zeros(3).F32(0.0f).F32(2.0f)
                                   .U32(0).Zeros(4).U16(0).U16(0).U8(0).Zeros(3).F32(0.0f).F32(0.0f)));
    WriteSeed("world_messages_fuzz", "tree_removed",
              BuildMessage(38, ByteWriter().U32(3281).U32(5).U32(6)));

    // Net readers: entry selector, then the bytes.
    const Bytes ping = BuildMessage(1, ByteWriter().U32(77));
    const Bytes select = BuildMessage(15, ByteWriter().U32(9).Text("someone", 32).Zeros(140 - 48));
    const Bytes big = BuildMessage(92, Text(std::string(960, 'a')));
    const Bytes bundle = BuildBundle({ping, select, big});
    // Four packed parts follow each other without a gap, so the reader has to find where each
    // ends. The ping, select and big messages occur twice, once alone and once within the bundle.
    WriteSeed("net_messages_fuzz", "stream",
              Selected(0, Joined({PackedCopy(ping), PackedCopy(big), PackedCopy(bundle), PackedCopy(select)})));
    // The bundle goes in as built, without PackedCopy, unlike the one within the stream seed.
    WriteSeed("net_messages_fuzz", "bundle", Selected(1, bundle));
    // The body is 92 bytes: 84 zeros, two single bytes, two more zeros and a U32.
    WriteSeed("net_messages_fuzz", "login_reply",
              Selected(2, BuildMessage(5, ByteWriter().Zeros(84).U8(0).U8(3).Zeros(2).U32(1))));
    WriteSeed("net_messages_fuzz", "ping", Selected(3, ping));
    // Shares selector 3 with the ping, so one reader entry gets messages of different numbers. A
    // U32 of zero stands before the sale record.
    WriteSeed("net_messages_fuzz", "vendor_history",
              Selected(3, BuildMessage(195, Joined({ByteWriter().U32(0).Release(), WriteVendorHistory(sale)}))));
}

// Selector 0 takes a whole mesh set, 1 a single mesh record and 2 a texture list. The same
// triangle is written both within a set and alone.
TEST(FuzzSeeds, DISABLED_WriteMeshes)
{
    MeshFixtureRecord triangle;
    triangle.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // One face over the three positions above; its indices run from 0 to 2 and so stay within
    // them.
    triangle.faces = {{0, 1, 2}};
    WriteSeed("meshes_fuzz", "set_two_meshes",
              Selected(0, WriteMeshSetFile({BoxMeshRecord({0, 0, 0}, {1, 1, 1}), triangle})));
    WriteSeed("meshes_fuzz", "set_empty", Selected(0, WriteMeshSetFile({})));
    WriteSeed("meshes_fuzz", "record_triangle", Selected(1, WriteMeshRecord(triangle)));
    Bytes list = WriteMeshTextureList({"bark", "leaves", "stone"});
    // Puts the number of names before the list, so it must change with the names. Selected then
    // adds its own byte in front, and the seed starts with 2, 3.
    list.insert(list.begin(), 3);
    WriteSeed("meshes_fuzz", "texture_list", Selected(2, list));
}

// Seeds for skeletons, animations, character meshes and actors. The animation is built from the
// small skeleton's bone names, and some fixtures are altered between two writes, so the order of
// the statements decides what each seed holds.
TEST(FuzzSeeds, DISABLED_WriteCharacterFiles)
{
    const SkeletonFixture small = SmallSkeleton();
    const SkeletonFixture biped = BipedSkeleton();
    WriteSeed("skeleton_file_fuzz", "small", WriteSkeletonFile(small).bytes);
    WriteSeed("skeleton_file_fuzz", "biped", WriteSkeletonFile(biped).bytes);
    // Works on a copy, so the small skeleton stays as written. Bone 4 gets another rotation
    // parent, and the list order runs backwards over six entries, so a reader can't rely on list
    // position being equal to bone index.
    SkeletonFixture twoTrees = small;
    twoTrees.bones[4].rotationParent = 1;
    twoTrees.listOrder = {5, 4, 3, 2, 1, 0};
    WriteSeed("skeleton_file_fuzz", "two_trees", WriteSkeletonFile(twoTrees).bytes);

    AnimationFixture walk = TurningAnimation(BoneNamesOf(small), 4, 0.1f);
    WriteSeed("animation_file_fuzz", "walk", Selected(0, WriteAnimationFile(walk).bytes));
    // Changes the animation in place, after "walk" was written without these values. The four
    // translations match the 4 passed to TurningAnimation; a different number there needs a
    // different list here.
    walk.rootTranslations = {YVector3(0, 0, 1), YVector3(0, 0, 2), YVector3(0, 0, 3), YVector3(0, 0, 4)};
    // Replaces one name taken from the small skeleton, so the two walk seeds differ in a bone name
    // as well as in the root's movement.
    walk.boneNames[2] = "Bip01 Spine Extra";
    WriteSeed("animation_file_fuzz", "walk_root", Selected(0, WriteAnimationFile(walk).bytes));
    // The first row names the columns. The last row has a slash within its text, the mark that
    // starts a comment in other seeds, so the reader must decide what to do with it in the middle
    // of a field.
    WriteSeed("animation_file_fuzz", "script",
              Selected(1, WriteAnimationScript({{"Type", "Text", "Frame"}, {"4", "step", "1"},
                                                {"6", "hold", "2"}, {"1", "swing / comment", "3"}})));

    WriteSeed("char_mesh_file_fuzz", "triangle",
              Selected(0, TriangleCharMesh({2}, {"Bip01 Spine1", "Bip01 L UpperArm", "Bip01 Unknown"})));
    WriteSeed("char_mesh_file_fuzz", "texture_list", Selected(1, Text("/ colours\nshirt_\nrest\n")));

    // Several values share a line, split by tabs, and lines end in a carriage return and newline.
    // The first line also has a comment after its values.
    WriteSeed("actor_file_fuzz", "human",
              Text("1\t0\thuman\t1\t/ sets\r\n1\r\n-0.5\t0\t-0.25\r\n0.5\t1.8\t0.25\r\n"
                   "Torso\tbody_a\tbody_tex\r\nwings\tnone\tx\r\nhead\thead_a\thead_tex\r\n"));
    // Keeps the order of items of the seed above but puts one on each line, ended by a plain
    // newline: 3, 4, skel, 0 stands where that has 1, 0, human, 1. An empty line separates the
    // last two groups of three names.
    WriteSeed("actor_file_fuzz", "one_item_a_line", Text("3\n4\nskel\n0\n1\n0\n0\n0\n1\n1\n1\nhead\nh\nt\n\nneck\nn\nt\n"));
}

TEST(FuzzSeeds, DISABLED_WriteRender)
{
    // Images as texture sets read them.
    WriteSeed("texture_image_fuzz", "tga", ImageFixture(16, 8, 0xFF3060C0u).Tga());
    WriteSeed("texture_image_fuzz", "bmp", ImageFixture(16, 8).Bmp());
    WriteSeed("texture_image_fuzz", "dds", ImageFixture(16, 8).Dds());
    WriteSeed("texture_image_fuzz", "cube_dds", ImageFixture(4, 4).CubeDds());
    WriteSeed("texture_image_fuzz", "png", ImageFixture(16, 8).Png());
    WriteSeed("texture_image_fuzz", "jpeg", JpegSizeHeader(640, 480));

    // Fonts: size, flags, glyph file, text.
    const FontFixture font;
    // The braces make two bytes, 16 and 1; parentheses would make sixteen bytes of value 1 and
    // shift everything after them.
    WriteSeed("font_fuzz", "full",
              Joined({Bytes{16, 1}, font.Texcoord(), Text("Ping: 42 ms\nsecond ^line| end")}));
    // The flags 0x1A set three bits, 16, 8 and 2, where the seed above sets only the lowest. The
    // text puts one, two and three carets' worth of columns on its first line.
    WriteSeed("font_fuzz", "columns",
              Joined({Bytes{48, 0x1A}, font.Texcoord(), Text("a^bb^ccc^dddd|\nW i W i")}));
    // Passes 700 to Texcoord for the short glyph file and adds no text, so the input ends with the
    // glyph data.
    WriteSeed("font_fuzz", "short_glyph_file", Joined({Bytes{20, 16}, font.Texcoord(700)}));

    // Tree model files: the fixture in its variants.
    WriteSeed("tree_file_fuzz", "fixture", TreeFixtureFile());
    TreeFixtureOptions big;
    big.bigEndian = true;
    big.wind = false;
    WriteSeed("tree_file_fuzz", "big_endian_no_wind", TreeFixtureFile(big));
    // Starts again from the default options, so the big-endian and wind settings above don't carry
    // over and each variant differs from the fixture only in its own fields.
    TreeFixtureOptions converted;
    converted.coordinateSystem = 1;
    converted.tangentFrames = false;
    converted.textureOrientation = 0;
    WriteSeed("tree_file_fuzz", "converted_no_tangents", TreeFixtureFile(converted));
    WriteSeed("tree_file_fuzz", "simple_tree", WriteTreeFile(BuildSimpleTreeModel(SimpleTreeShape())));
}

// The first argument of ToneSamples, 1 or 2, goes with the seed's name, mono or stereo. Rate and
// tone differ too, so the two streams share neither.
TEST(FuzzSeeds, DISABLED_WriteSounds)
{
    WriteSeed("ogg_stream_fuzz", "mono", EncodeOggVorbis(ToneSamples(1, 22050, 440.0, 1100, 0.5f), 0.0f));
    WriteSeed("ogg_stream_fuzz", "stereo", EncodeOggVorbis(ToneSamples(2, 11025, 220.0, 600, 0.5f, true), 0.0f));
}

// Sample world files keep their own names as seed names. The sound files are picked by exact name:
// if the sample world renames one, its seed is no longer written and the test still passes.
TEST(FuzzSeeds, DISABLED_WriteEnvironment)
{
    // The sample world's effect scripts, and one of every statement.
    for (const PackFixtureFile& script : SampleEffectScripts())
        WriteSeed("effect_script_fuzz", script.name.c_str(), script.data);
    // Everything up to the closing parenthesis and quote is script text, so a C++ comment put
    // between these lines would end up in the seed. RANGE occurs with and without parentheses, and
    // EMITTER with and without a name.
    WriteSeed("effect_script_fuzz", "every_statement", Text(R"(EFFECT { NAME = "all" LIFE = 3
        EMITTER { LIFE = 2 SORT = 1 SHADER = "s" GEOMETRY = "billboards" ORIGINHEIGHT = 1 ORIGINRADIUS = RANGE(0, 1)
          ORIGINYAW = 90 ORIGINPITCH = -10 EMITRATE = 50 EMITSIZE = 0.2 EMITSPEED = 1 EMITYAW = 5 EMITPITCH = -80
          EMITLIFE = 1 EMITCOLORR = 1 EMITCOLORG = 2 EMITCOLORB = 3 EMITALPHA = 4 GRAVITY = -1 WIND = 1
          LOOPPAUSE = 0.5 LOOPS = TRUE INHERIT = FALSE SOURCEBLEND = D3DBLEND_ONE DESTBLEND = D3DBLEND_ZERO
          TEXTURE = "t" MODEL = SET SPEED + 2 AT 0.5 SET YAW = 30 AT 0.1 FADE PITCH - 4 START 0 END 1 }
        EMITTER = "flame" { EMITRATE = RANGE 10 20 EMITSIZE = 1 } } )"));
    // The sample world's first day and night definitions, and one with
    // comments, a repeated key and an empty line.
    for (const PackFixtureFile& file : SampleAmbientSounds())
        if (file.name == "ambient_forest_day_winter.sns" || file.name == "ambient_forest_night_winter.sns")
            WriteSeed("sns_file_fuzz", file.name.c_str(), file.data);
    // The key comes twice in different letter case, with 2 and then 5, so a reader's choice
    // between them matters. The first has a comment after its value.
    WriteSeed("sns_file_fuzz", "comments",
              Text("/ forest\r\n\tAmbientFactor\t2 / half\r\nambientfactor\t5\r\nbird\t3\r\n\r\nowl\t1\r\n"));
}

TEST(FuzzSeeds, DISABLED_WriteKeyBindings)
{
    // Written untouched first; the changes below go into the same table, so the defaults seed must
    // come before them.
    KeyBindingTable table;
    WriteSeed("key_binding_file_fuzz", "defaults", WriteKeyFile(table));
    table.entries[0].key = 90;
    table.entries[1].key = 0;
    // Needs a table of at least 74 entries, as do any fixtures that rely on this one.
    table.entries[73].key = 120;
    const Bytes rebound = WriteKeyFile(table);
    WriteSeed("key_binding_file_fuzz", "rebound", rebound);
    // Cuts the rebound file to its first 42 bytes, which must exist for the iterators to be valid.
    WriteSeed("key_binding_file_fuzz", "short", Bytes(rebound.begin(), rebound.begin() + 42));
}

// The container windows' messages: the reader's selector (0 158, 1 162,
// 2 163, 3 168), then the whole message.
TEST(FuzzSeeds, DISABLED_WriteContainerMessages)
{
    WriteSeed("container_messages_fuzz", "closed", Selected(0, BuildMessage(158, ByteWriter().U32(950))));
    WriteSeed("container_messages_fuzz", "containers_closed",
              Selected(1, BuildMessage(162, ByteWriter().U32(800).U32(950))));
    ItemFixture item;
    item.itemId = 701;
    item.classId = 1005;
    item.slot = 3;
    item.name = "Axe";
    // Built once and added twice to each open message below; the U32 of 2 before the window's text
    // is the count of these copies and must change with them.
    const RecordBytes itemBytes = WriteItemMessage(item);
    for (int32_t kind : {1, 5}) {
        // A new writer for each kind, since one kept over the loop would put the second body after
        // the first. Kind 1 is written as loot_open and 5 as container_open, and the bodies differ
        // only in that number.
        ByteWriter open;
        open.U32(800).U32(0).I32(kind).U32(25).U32(0).U32(0).U32(3281).Zeros(24).U8(0).U8(0).Zeros(2).U32(2)
            .Text("Chest", 64);
        open.Bytes(itemBytes.data(), itemBytes.size()).Bytes(itemBytes.data(), itemBytes.size());
        WriteSeed("container_messages_fuzz", kind == 1 ? "loot_open" : "container_open",
                  Selected(2, BuildMessage(163, open)));
    }
    WriteSeed("container_messages_fuzz", "object_panel",
              Selected(3, BuildMessage(168, ByteWriter().U32(54).U32(3300).U32(4).U32(3281).Zeros(24).F32(2.0f))));
}
