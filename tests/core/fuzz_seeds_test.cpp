// Writes the fuzz targets' seed corpora (tests/fuzz/corpus/<target>/) from
// the fixture writers. Run on demand, natively:
//   build-native/tests/core_tests --gtest_also_run_disabled_tests --gtest_filter='FuzzSeeds.*'
#include "support/message_builder.h"
#include "support/pack_writer.h"

#include "core/byte_writer.h"
#include "net/message_frame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

void WriteSeed(const char* target, const char* name, const Bytes& bytes)
{
    fs::path folder = fs::path(YORVU_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / target;
    fs::create_directories(folder);
    ASSERT_TRUE(WriteFixtureFile((folder / name).string(), bytes));
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes Repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return Text(all);
}

} // namespace

TEST(FuzzSeeds, DISABLED_Write)
{
    // Message frame: what a reader thread holds after reading a message.
    ASSERT_TRUE(SetScrambleKey("FuzzScrambleKey0123"));
    Bytes ping = BuildMessage(3, ByteWriter().U32(77));
    Bytes big = BuildMessage(92, Text(std::string(900, 'a')));
    Bytes bundle = BuildBundle({ping, big, BuildMessage(1)});
    WriteSeed("message_frame_fuzz", "keep_alive", BuildMessage(1));
    WriteSeed("message_frame_fuzz", "ping", ping);
    WriteSeed("message_frame_fuzz", "packed", PackedCopy(big));
    WriteSeed("message_frame_fuzz", "bundle", PackedCopy(bundle));

    // Packs and LZW.
    std::vector<PackFixtureFile> files = {{"readme.txt", Text("hello pack")},
                                          {"data_object_client.csv", Repeated("1,2,3,abc\n", 40)},
                                          {"empty.bin", {}}};
    for (uint8_t version : {1, 2})
        for (uint8_t compression : {PackFixtureStored, PackFixtureZlib, PackFixtureLzw}) {
            std::string name = "v" + std::to_string(version) + "_c" + std::to_string(compression);
            WriteSeed("pack_fuzz", name.c_str(), BuildPackArchive(files, version, compression).bytes);
        }
    WriteSeed("lzw_fuzz", "text_w12", LzwEncode(Repeated("abcabcabd", 30), 12));
    WriteSeed("lzw_fuzz", "reset_w9", LzwEncode(Repeated("the quick brown fox ", 60), 9));

    // Text readers.
    WriteSeed("text_readers_fuzz", "csv", Text("id,name,x\r\n5,,7\n-1,\"quoted, text\",3\n"));
    WriteSeed("text_readers_fuzz", "mess",
              Text("/ comment\n12\tFirst^Second^Third\n7a\ttab\tinside\nno tab line\n\nafter\n"));
    WriteSeed("text_readers_fuzz", "tokens", Text("/ comment\nvalue\tsecond\n\tleading\n"));

    // Protocol configuration.
    WriteSeed("protocol_config_fuzz", "good",
              Text("# test values\nscramble_key=ABCDEFGHIJKLMNOPQRS\npassword_salt=abcdefghijkl\n"
                   "ticket_user_data=01020304\n"));
}
