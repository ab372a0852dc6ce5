/*
 * Loads, checks and saves the game options as a fixed-size record. Reading and writing run the
 * same field walk with different visitor types, so the two cannot drift apart in order.
 * LoadOptions passes the file's bytes to ReadOptionsRecord and, once they are accepted, lets
 * KeepOptionsInRange repair single values. Messages from loading are gathered in optionsNotes,
 * while a missing file or a failed save is reported as a warning at once.
 */
#include "ui/files/options_file.h"

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/engine.h"
#include "core/error_reporter.h"
#include "core/files/file.h"
#include "core/files/file_replace.h"

#include <cmath>
#include <cstdio>

namespace {

const char* const kOptionsPath = OptionsFilePath;

// One walk over the 44 fields in file order, shared by reading and writing.
template <typename Io>
void VisitOptionFields(Io& io, GameOptions& o)
{
    io.U32(o.width);
    io.U32(o.height);
    io.U32(o.refreshRate);
    io.Bool(o.vsync);
    io.I32(o.windowMode);
    io.I32(o.antiAliasingIndex);
    io.I32(o.antiAliasing);
    io.I32(o.textureDetail);
    io.I32(o.textureFilter);
    io.Bool(o.hdr);
    io.I32(o.terrainDistance);
    // Moves no bytes. It has to follow the terrain distance directly, since the reader checks the
    // value just stored; the writer's version does nothing.
    io.TerrainDistanceRead(o);
    io.I32(o.treeDistance);
    io.I32(o.grassDistance);
    io.Bool(o.waterTransparency);
    io.Bool(o.waterInteraction);
    io.Bool(o.waterReflection);
    io.Bool(o.waterRefraction);
    io.Bool(o.rainRefraction);
    io.Bool(o.softShadows);
    io.Bool(o.advShadowsOff);
    io.I32(o.shadowDetail);
    io.Bool(o.shadowsPlayer);
    io.Bool(o.shadowsCharacters);
    io.Bool(o.shadowsObjects);
    io.Bool(o.shadowsTrees);
    io.Bool(o.shadowsTerrain);
    io.Bool(o.depthOfField);
    io.Bool(o.bloom);
    io.I32(o.masterVolume);
    io.I32(o.generalVolume);
    io.I32(o.ambientVolume);
    io.I32(o.musicVolume);
    io.Bool(o.invertMouse);
    io.I32(o.mouseCombat);
    io.Bool(o.actionMenuTop);
    io.F32(o.uiScale);
    io.Bool(o.combatBarVertical);
    io.Bool(o.skillsBarVertical);
    io.Bool(o.packsBarVertical);
    io.Bool(o.resourceBarVertical);
    io.Bool(o.craftsBarVertical);
    io.Bool(o.showHealth);
    io.Bool(o.showPing);
    io.Bool(o.cameraOffset);
}

struct OptionFieldReader {
    ByteReader& in;
    // The width, height and refresh rate are unsigned in the file but signed in the record; the
    // writer casts back, so the bits survive a round trip.
    void U32(int32_t& v) { v = static_cast<int32_t>(in.U32()); }
    void I32(int32_t& v) { v = in.I32(); }
    void F32(float& v) { v = in.F32(); }
    // Any non-zero byte counts as true, and the writer puts out 1, so a flag stored as 7 is saved
    // again as 1.
    void Bool(bool& v) { v = in.U8() != 0; }
    void TerrainDistanceRead(GameOptions& o)
    {
        // The bounds come from the record itself, not the file, and both ends are allowed. A value
        // below the minimum also goes to the maximum.
        if (o.terrainDistance < o.terrainDistanceMin || o.terrainDistance > o.terrainDistanceMax)
            o.terrainDistance = o.terrainDistanceMax;
    }
};

struct OptionFieldWriter {
    ByteWriter& out;
    void U32(int32_t& v) { out.U32(static_cast<uint32_t>(v)); }
    void I32(int32_t& v) { out.I32(v); }
    void F32(float& v) { out.F32(v); }
    void Bool(bool& v) { out.U8(v ? 1 : 0); }
    void TerrainDistanceRead(GameOptions&) {}
};

} // namespace

OptionsReadResult ReadOptionsRecord(const std::vector<uint8_t>& bytes, GameOptions& options)
{
    ByteReader in(bytes.data(), bytes.size());
    const uint32_t version = in.U32();
    // The version is judged before the size, so a file of another version gives WrongVersion
    // whatever its length. With fewer than four bytes Ok() is false and the size test below
    // answers instead.
    if (in.Ok() && version != OptionsFileVersion)
        return OptionsReadResult::WrongVersion;
    if (bytes.size() != OptionsFileSize)
        return OptionsReadResult::WrongSize;
    // Works on a copy and assigns it at the end, so options changes in one step. Starting from
    // options keeps members that the walk does not read, such as the terrain distance bounds.
    GameOptions read = options;
    OptionFieldReader reader{in};
    VisitOptionFields(reader, read);
    options = read;
    return OptionsReadResult::Read;
}

std::vector<uint8_t> WriteOptionsRecord(const GameOptions& options)
{
    ByteWriter out;
    out.U32(OptionsFileVersion);
    // The walk takes a non-const record because reading needs one, hence the copy.
    GameOptions copy = options;
    OptionFieldWriter writer{out};
    VisitOptionFields(writer, copy);
    return out.Release();
}

namespace {

// Builds one log line, for example "Options: Interface Scale 250 out of range, using 100".
std::string RangeNote(const char* field, const std::string& read, const std::string& used)
{
    return std::string("Options: ") + field + " " + read + " out of range, using " + used;
}

} // namespace

std::vector<std::string> KeepOptionsInRange(GameOptions& options)
{
    // A freshly constructed record supplies the replacement values. Each test stands alone, so one
    // bad value does not reset the others.
    const GameOptions defaults;
    std::vector<std::string> notes;
    if (options.antiAliasingIndex < 0 || options.antiAliasingIndex > 16) {
        notes.push_back(RangeNote("Antialiasing Index", std::to_string(options.antiAliasingIndex),
                                  std::to_string(defaults.antiAliasingIndex)));
        options.antiAliasingIndex = defaults.antiAliasingIndex;
    }
    // NaN fails both comparisons, so the test is written to catch it.
    if (!(options.uiScale >= 100.0f && options.uiScale <= 200.0f)) {
        // %g writes 250 where std::to_string would give 250.000000, and its output for a float
        // fits well within 32 characters.
        char read[32];
        std::snprintf(read, sizeof read, "%g", static_cast<double>(options.uiScale));
        notes.push_back(RangeNote("Interface Scale", read, "100"));
        options.uiScale = defaults.uiScale;
    }
    if (options.windowMode < 0 || options.windowMode > 2) {
        notes.push_back(RangeNote("Window Mode", std::to_string(options.windowMode),
                                  std::to_string(defaults.windowMode)));
        options.windowMode = defaults.windowMode;
    }
    const int32_t detail = options.shadowDetail;
    // A list of accepted sizes rather than a range: 3000 lies between 1024 and 8192 but is still
    // replaced.
    if (detail != 1024 && detail != 2048 && detail != 4096 && detail != 8192) {
        notes.push_back(RangeNote("Shadow Detail", std::to_string(detail), std::to_string(defaults.shadowDetail)));
        options.shadowDetail = defaults.shadowDetail;
    }
    return notes;
}

bool YorvuEngine::SaveOptions()
{
    const std::vector<uint8_t> bytes = WriteOptionsRecord(options);
    if (!WriteFileReplacing(kOptionsPath, bytes.data(), bytes.size())) {
        ReportWarning("Unable To Save Options");
        return false;
    }
    return true;
}

bool YorvuEngine::LoadOptions()
{
    // One byte more than the record, so an overlong file is noticed.
    std::vector<uint8_t> bytes(OptionsFileSize + 1);
    {
        // The inner block ends the file object's life before the switch, where std::remove may
        // delete the same path.
        YFile file(kOptionsPath, YFile::ReadBinary);
        if (!file.IsOpen()) {
            ReportWarning("No Saved Options: Using Defaults");
            return false;
        }
        file.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
        // The position after the read serves as the byte count. A 110-byte file stops at 103 and
        // fails the size check; a negative position becomes an empty buffer.
        int32_t size = file.Tell();
        bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
    }
    switch (ReadOptionsRecord(bytes, options)) {
    case OptionsReadResult::Read:
        // Runs after the whole record was accepted and replaces earlier notes, while the
        // wrong-size path below appends to them.
        optionsNotes = KeepOptionsInRange(options);
        return true;
    case OptionsReadResult::WrongVersion:
        // The next save writes the current version.
        std::remove(kOptionsPath);
        return false;
    case OptionsReadResult::WrongSize:
        break;
    }
    // The player's file is kept; the log is not open yet.
    optionsNotes.push_back("Options: " + std::string(kOptionsPath) + " is " + std::to_string(bytes.size()) +
                           (bytes.size() > OptionsFileSize ? " bytes or more" : " bytes") + ", not " +
                           std::to_string(OptionsFileSize) + ": kept, using defaults");
    return false;
}
