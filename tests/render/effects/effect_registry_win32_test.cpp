// The effect registry and the compiled cache on the real device, with effects
// made by our writer: sharing and counts, the open order, the cache only when
// strictly newer, reloads on a macro change, and drawing.
#include "render/effects/compiled_effect.h"
#include "render/effects/effect_files.h"
#include "render/effects/effect_registry.h"
#include "render/effects/effect_values_win32.h"
#include "render/renderer.h"

#include "effects/effect_set.h"
#include "support/writers/pack_writer.h"
#include "world/test_device_win32.h"

#include "core/error_reporter.h"
#include "core/files/packer.h"
#include "core/log.h"
#include "core/files/file.h"

#include <d3dx9.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The pack directory cache keeps an archive's table by its path for the
// process: a "Scripts" archive left in the working folder by an earlier run
// would be read, and kept, by this program's earlier tests, and this
// suite's own archive, written over it, would be read through the stale
// table. Gone before any test runs.
const bool kNoStaleScriptsArchive = [] {
    // The overload with an error code does not throw when the file or folder is missing; an
    // exception during static initialisation would end the program.
    std::error_code ignored;
    fs::remove("Data/Scripts.ysip", ignored);
    return true;
}();

// A failure is recorded with EXPECT because the fatal ASSERT macros can only be used in functions
// returning void; the caller still gets whatever bytes were made.
std::vector<uint8_t> RegistryEffect(const char* file, const DXMacroList& combined)
{
    FxCompiledFile out;
    std::string error;
    EXPECT_TRUE(MakeRegistryEffectFile(file, combined, out, error)) << error;
    return out.bytes;
}

// Writes a stand-in source and the compiled file, the cache newer by a minute.
void WriteSourceAndCache(const char* file, const DXMacroList& combined, int cacheSecondsAfterSource = 60)
{
    std::string source = std::string(EffectScriptsFolder) + file;
    // The compiled name depends on the macros, so two calls for one file with different macros
    // leave one source and two cache files side by side.
    std::string cache = std::string(EffectScriptsFolder) + CompiledEffectName(file, combined).c_str();
    // The source is an empty comment line that holds no effect. An effect that opens with its
    // techniques must therefore have come from the cache.
    ASSERT_TRUE(WriteFixtureFile(source, {'/', '/', '\n'}));
    ASSERT_TRUE(WriteFixtureFile(cache, RegistryEffect(file, combined)));
    // Starting an hour back keeps both stamps in the past even after the cache's seconds are
    // added.
    auto now = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(source, now);
    fs::last_write_time(cache, now + std::chrono::seconds(cacheSecondsAfterSource));
}

// Gives the whole log so far, or an empty string without a log file. Tests note its length first
// and then look only at the text added after that point.
std::string ReadLog()
{
    const YLog* log = ErrorReporter().log;
    if (log == nullptr || log->File() == nullptr)
        return std::string();
    std::ifstream in(log->File()->GetName(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class EffectRegistryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The folder is made before the reporter starts, as the log path given to it lies inside.
        fs::create_directories("Log");
        ReporterStart(true, true, true, false, false, false, true, "Log\\effects_", "");
        // With the boxes off, the errors that tests provoke on purpose do not stop the run to wait
        // for a click.
        ErrorReporter().errorBoxes = false;
        ErrorReporter().warningBoxes = false;
        // One "Scripts" archive for the process (archives are kept open by path).
        SetPackLooseFiles(false);
        // Built by the writer for the compiled cache, whose names have the form
        // Font_00000000_0_.fxc, not by the writer for registry effects.
        FxCompiledFile font;
        std::string error;
        ASSERT_TRUE(MakeCacheEffectFile("Font.fx", 0, {}, font, error)) << error;
        // The first entry holds the Textured.fx effect under another name, so opening Packed.fx
        // can succeed only from the pack. The last is source text with an unclosed brace, there to
        // fail in the compiler.
        std::vector<PackFixtureFile> files = {
            {"Packed.fxc", RegistryEffect("Textured.fx", {})},
            {"Font_00000000_0_.fxc", font.bytes},
            {"Broken.fx", {'t', 'e', 'c', 'h', 'n', 'i', 'q', 'u', 'e', ' ', '{'}},
        };
        ASSERT_TRUE(WriteFixtureFile("Data/Scripts.ysip", BuildPackArchive(files, 2, PackFixtureStored).bytes));
    }
    static void TearDownTestSuite() { ReporterShutdown(); }

    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use the
        // device without checking it.
        ASSERT_NE(device_.Device(), nullptr);
        // A source or cache left by another test would change which file gets opened, so each test
        // starts with an empty scripts folder.
        fs::remove_all("base");
        fs::create_directories(EffectScriptsFolder);
        // Table macros take part in the compiled names, so a leftover macro would make the opens
        // look for other files.
        ClearMacroTable();
    }
    void TearDown() override
    {
        ClearMacroTable();
        fs::remove_all("base");
    }

    // GoogleTest builds a new fixture for each test, so the device lasts for one test, TearDown
    // included. Effects opened on it are released in the test body.
    WorldTestDevice device_;
};

TEST_F(EffectRegistryTest, OpeningTwiceSharesOneRecord)
{
    WriteSourceAndCache("Textured.fx", {});
    // Adds a second cache file under its own name; the source is rewritten with the same text.
    WriteSourceAndCache("Textured.fx", {{"VARIANT", "2"}});
    int32_t before = EffectRegistryCount();
    DXShaderEffect* first = nullptr;
    DXShaderEffect* second = nullptr;
    DXShaderEffect* third = nullptr;
    DXShaderEffect* variant = nullptr;
    ASSERT_NE(OpenEffect(&first, "Textured.fx", device_.Device(), "geometry", nullptr), nullptr);
    // One reference belongs to the registry and one to the opener, so a fresh record starts at 2.
    EXPECT_EQ(first->referenceCount, 2);
    EXPECT_STREQ(first->compiledName, "Textured.fxc");
    OpenEffect(&second, "Textured.fx", device_.Device(), "effects", nullptr);
    EXPECT_EQ(second, first) << "the pool takes no part in the lookup";
    EXPECT_EQ(first->referenceCount, 3);
    OpenEffect(&third, "TEXTURED.FX", device_.Device(), "geometry", nullptr);
    EXPECT_EQ(third, first) << "names compare ignoring case";
    EXPECT_EQ(first->referenceCount, 4);
    // The list for OpenEffect ends with a null name; without that entry the reader would run past
    // the array.
    const DXShaderMacro macros[] = {{"VARIANT", "2"}, {nullptr, nullptr}};
    OpenEffect(&variant, "Textured.fx", device_.Device(), "geometry", macros);
    ASSERT_NE(variant, nullptr);
    EXPECT_NE(variant, first);
    // Three opens of the same compiled name made one record and the variant made the other, hence
    // two more.
    EXPECT_EQ(EffectRegistryCount(), before + 2);

    // GetSharedEffect adds a reference that the caller must give back, or the counts below would
    // not come out.
    DXShaderEffect* shared = nullptr;
    EXPECT_EQ(GetSharedEffect(&shared, "GEOMETRY"), first) << "the first record of a pool is its shared effect";
    ReleaseEffectRef(shared);

    // The count is 4 here. Two releases leave the registry's and the first opener's reference, so
    // the record is still listed.
    ReleaseEffectRef(third);
    ReleaseEffectRef(second);
    EXPECT_TRUE(IsEffectRegistered(first));
    ReleaseEffectRef(first); // only the registry's reference was left
    EXPECT_FALSE(IsEffectRegistered(first));
    EXPECT_EQ(GetSharedEffect(&shared, "geometry"), variant) << "the next record of the pool is shared";
    ReleaseEffectRef(shared);
    // Read while the variant still keeps the pool alive, so that the drop by one can be seen after
    // its release.
    int32_t pools = EffectPoolCount();
    ReleaseEffectRef(variant);
    EXPECT_EQ(EffectRegistryCount(), before);
    EXPECT_EQ(EffectPoolCount(), pools - 1) << "the pool's last effect takes the pool record with it";
}

// The pool's first effect need not declare every shared parameter (the
// terrain's old effect declares none): a parameter is set through an effect
// of the pool that declares it, and every effect of the pool sees it.
TEST_F(EffectRegistryTest, SharedParametersAreSetThroughAnEffectThatDeclaresThem)
{
    WriteSourceAndCache("Terrain.fx", {});
    // These macros select a variant of Textured.fx that declares the light positions, which the
    // assertions below confirm before relying on it.
    const DXMacroList shadows = {{"USE_PSSM_SHADOWS", "1"}, {"SHADOW_HARDWARE_NVIDIA", "1"}};
    WriteSourceAndCache("Textured.fx", shadows);
    DXShaderEffect* terrain = nullptr;
    DXShaderEffect* textured = nullptr;
    ASSERT_NE(OpenEffect(&terrain, "Terrain.fx", device_.Device(), "geometry", nullptr), nullptr);
    const DXShaderMacro macros[] = {{"USE_PSSM_SHADOWS", "1"}, {"SHADOW_HARDWARE_NVIDIA", "1"}, {nullptr, nullptr}};
    ASSERT_NE(OpenEffect(&textured, "Textured.fx", device_.Device(), "geometry", macros), nullptr);
    // The test needs this asymmetry: the pool's first effect lacks the parameter and a later one
    // has it.
    ASSERT_EQ(terrain->handles[EffectName::LightPositions], nullptr);
    ASSERT_NE(textured->handles[EffectName::LightPositions], nullptr);

    // The slot may be null when only the returned pointer is wanted; the added reference is still
    // the caller's to release.
    DXShaderEffect* holder = GetSharedEffect(nullptr, "geometry");
    EXPECT_EQ(holder, terrain);
    ReleaseEffectRef(holder);
    // Starts with an entry already in the vector, to show that the search replaces its content and
    // does not append.
    std::vector<DXShaderEffect*> found{holder};
    GetPoolEffectsFor("geometry", EffectName::LightPositions, found);
    EXPECT_EQ(found, std::vector<DXShaderEffect*>{textured});
    EXPECT_EQ(textured->referenceCount, 3) << "the registry's, the opener's and the finder's";
    // The finder takes a reference on each effect it returns, so each has to be released.
    for (DXShaderEffect* record : found)
        ReleaseEffectRef(record);
    std::vector<DXShaderEffect*> both;
    GetPoolEffectsFor("geometry", EffectName::Snow, both);
    ASSERT_FALSE(both.empty());
    EXPECT_EQ(both.front(), terrain) << "the shared effect first when it declares it";
    for (DXShaderEffect* record : both)
        ReleaseEffectRef(record);
    // The vector still holds pointers whose references were given back above; the call must clear
    // them even though it finds no pool.
    GetPoolEffectsFor("other", EffectName::LightPositions, both);
    EXPECT_TRUE(both.empty()) << "an unknown pool";

    const D3DXVECTOR4 positions[4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    // The callback gets an effect together with that effect's own handle for the parameter. A
    // handle taken from terrain would be null here.
    SetShared("geometry", EffectName::LightPositions,
              [&](ID3DXEffect* fx, DXEffectHandle h) { fx->SetVectorArray(h, positions, 4); });
    // Zeroed first, so a read that wrote nothing could not match the positions.
    D3DXVECTOR4 read[4] = {};
    ASSERT_EQ(textured->effect->GetVectorArray(textured->handles[EffectName::LightPositions], read, 4), D3D_OK);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(read[i], positions[i]) << i;

    ReleaseEffectRef(textured);
    ReleaseEffectRef(terrain);
}

TEST_F(EffectRegistryTest, OpenOrderCacheSourcePack)
{
    // Cache strictly newer: taken without compiling.
    WriteSourceAndCache("Textured.fx", {});
    // The log is kept as text so that its length marks where the next open begins to write.
    std::string logBefore = ReadLog();
    DXShaderEffect* cached = nullptr;
    ASSERT_NE(OpenEffect(&cached, "Textured.fx", device_.Device(), nullptr, nullptr), nullptr);
    EXPECT_EQ(ReadLog().substr(logBefore.size()).find("compile shader"), std::string::npos);
    ReleaseEffectRef(cached);

    // Same time: compiled again (the stand-in source does not compile).
    WriteSourceAndCache("Textured.fx", {}, 0);
    logBefore = ReadLog();
    // Starts non-null to show that a failed open clears the caller's pointer.
    DXShaderEffect* compiled = reinterpret_cast<DXShaderEffect*>(1);
    EXPECT_EQ(OpenEffect(&compiled, "Textured.fx", device_.Device(), "geometry", nullptr), nullptr);
    EXPECT_EQ(compiled, nullptr);
    std::string added = ReadLog().substr(logBefore.size());
    EXPECT_NE(added.find("compile shader"), std::string::npos) << added;
    EXPECT_NE(added.find("Loading shader error"), std::string::npos) << added;

    // No source: the pack's compiled entry.
    fs::remove_all("base");
    // Neither a source nor a cache file is on disk now, so Packed.fx is looked up in the archive
    // as Packed.fxc.
    DXShaderEffect* packed = nullptr;
    ASSERT_NE(OpenEffect(&packed, "Packed.fx", device_.Device(), nullptr, nullptr), nullptr);
    EXPECT_NE(packed->handles[EffectName::Textured], nullptr);
    ReleaseEffectRef(packed);

    // A source entry that does not compile is reported; a missing one only
    // logged.
    char text[1024];
    // Empties the report history, so a report popped further down must come from the opens that
    // follow.
    while (PopReportHistory(text)) {
    }
    DXShaderEffect* broken = nullptr;
    EXPECT_EQ(OpenEffect(&broken, "Missing.fx", device_.Device(), nullptr, nullptr), nullptr);
    // Nothing may be popped for the missing effect; if something is, its text is printed.
    EXPECT_FALSE(PopReportHistory(text)) << text;
    EXPECT_EQ(OpenEffect(&broken, "Broken.fx", device_.Device(), nullptr, nullptr), nullptr);
    ASSERT_TRUE(PopReportHistory(text));
    std::string reported = text;
    // Two wordings are accepted, one carrying the compiler's message and one without it. rfind
    // from position 0 tests for a prefix.
    EXPECT_TRUE(reported.rfind("Error compiling effect Broken.fx: ", 0) == 0 ||
                reported == "Unknown error compiling effectBroken.fx")
        << reported;
}

TEST_F(EffectRegistryTest, MacroChangeReloadsEveryEffect)
{
    const DXMacroList depth = {{"HAS_SCENEDEPTH", "1"}};
    // Both compiled names exist before the first open: Textured.fxc for no macro and
    // Textured41e1.fxc for HAS_SCENEDEPTH=1.
    WriteSourceAndCache("Textured.fx", {});
    WriteSourceAndCache("Textured.fx", depth);
    DXShaderEffect* record = nullptr;
    ASSERT_NE(OpenEffect(&record, "Textured.fx", device_.Device(), nullptr, nullptr), nullptr);
    ID3DXEffect* before = record->effect;
    // The extra reference keeps the old effect alive across the reload. Without it the new effect
    // could land at the same address and the comparison below would prove nothing.
    before->AddRef();

    // Changes the table and reloads the effects already open; the record stays where it is while
    // its effect pointer is replaced.
    SetShaderMacro(device_.Device(), "HAS_SCENEDEPTH", "1");
    ASSERT_NE(record->effect, nullptr);
    EXPECT_NE(record->effect, before) << "reloaded from the new compiled name";
    EXPECT_NE(record->handles[EffectName::ColorFill], nullptr) << "handles resolved again";
    EXPECT_STREQ(record->compiledName, "Textured.fxc") << "the key stays";
    before->Release();

    // The first record keeps the key Textured.fxc although it now runs the macro version. An open
    // computes Textured41e1.fxc, finds no record with that key and makes a second one.
    DXShaderEffect* again = nullptr;
    OpenEffect(&again, "Textured.fx", device_.Device(), nullptr, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, record) << "a later open computes the new name";
    EXPECT_STREQ(again->compiledName, "Textured41e1.fxc");

    ID3DXEffect* current = record->effect;
    SetShaderMacro(device_.Device(), "NOT_SET", nullptr);
    EXPECT_EQ(record->effect, current) << "removing an absent macro reloads nothing";

    SetShaderMacro(device_.Device(), "HAS_SCENEDEPTH", "2"); // no such compiled file
    EXPECT_EQ(record->effect, nullptr) << "a failed reload keeps the record without effect";
    EXPECT_TRUE(IsEffectRegistered(record));
    EXPECT_NE(ReadLog().find("load shader error"), std::string::npos);
    // Without the macro the name is Textured.fxc again, whose cache file is still in the folder.
    SetShaderMacro(device_.Device(), "HAS_SCENEDEPTH", nullptr);
    EXPECT_NE(record->effect, nullptr) << "the next good reload fills it again";

    ReleaseEffectRef(again);
    ReleaseEffectRef(record);
}

TEST_F(EffectRegistryTest, SelectTechniqueForAllSwitchesAndRestores)
{
    WriteSourceAndCache("Textured.fx", {});
    WriteSourceAndCache("Terrain.fx", {});
    DXShaderEffect* textured = nullptr;
    DXShaderEffect* terrain = nullptr;
    OpenEffect(&textured, "Textured.fx", device_.Device(), "geometry", nullptr);
    OpenEffect(&terrain, "Terrain.fx", device_.Device(), "geometry", nullptr);
    ASSERT_NE(textured, nullptr);
    ASSERT_NE(terrain, nullptr);
    // Both effects start from a known technique, so the switch and the restore can each be told
    // apart from no change.
    textured->effect->SetTechnique(textured->handles[EffectName::Textured]);
    terrain->effect->SetTechnique(terrain->handles[EffectName::Textured]);

    // The returned record of the previous techniques has to go back to RestoreTechniques, which
    // puts them in place again.
    DXSavedTechniques* saved = SelectTechniqueForAll(EffectName::ColorFill);
    EXPECT_EQ(textured->effect->GetCurrentTechnique(), textured->handles[EffectName::ColorFill]);
    // Confirms that Terrain.fx has no ColorFill, without which the next check would not test the
    // skipped case.
    EXPECT_EQ(terrain->handles[EffectName::ColorFill], nullptr);
    EXPECT_EQ(terrain->effect->GetCurrentTechnique(), terrain->handles[EffectName::Textured])
        << "an effect without the technique keeps its own";
    RestoreTechniques(saved);
    EXPECT_EQ(textured->effect->GetCurrentTechnique(), textured->handles[EffectName::Textured]);
    EXPECT_EQ(terrain->effect->GetCurrentTechnique(), terrain->handles[EffectName::Textured]);

    ReleaseEffectRef(terrain);
    ReleaseEffectRef(textured);
}

TEST_F(EffectRegistryTest, TerrainEffectOfTheGraphicsObject)
{
    WriteSourceAndCache("Terrain.fx", {});
    DXRenderer renderer;
    // The renderer borrows the fixture's device, so the pointer is taken away again before the
    // renderer is destroyed.
    renderer.device = device_.Device();
    ASSERT_TRUE(renderer.LoadTerrainEffect());
    ASSERT_NE(renderer.terrainEffect, nullptr);
    EXPECT_EQ(renderer.terrainEffect->referenceCount, 2) << "the registry's and the handle's";
    for (int32_t technique : {EffectName::Wireframe, EffectName::Textured, EffectName::Depth,
                              EffectName::ShadowGenerate, EffectName::Snow})
        EXPECT_NE(renderer.terrainEffect->handles[technique], nullptr) << technique;
    ASSERT_TRUE(renderer.LoadTerrainEffect()) << "loading again keeps one reference";
    // Still 2 and not 3: a repeated load must not leave an additional reference behind.
    EXPECT_EQ(renderer.terrainEffect->referenceCount, 2);
    // The address is saved because the member is cleared below; afterwards it serves only as a key
    // for the registry and is not followed.
    DXShaderEffect* record = renderer.terrainEffect;
    // Gives back the handle's reference, which leaves only the registry's, so the record is
    // dropped.
    ReleaseEffectRef(renderer.terrainEffect);
    renderer.terrainEffect = nullptr;
    EXPECT_FALSE(IsEffectRegistered(record));
    renderer.device = nullptr;

    // With the folder gone, Terrain.fx is neither on disk nor among the archive's entries, so the
    // load has to fail.
    fs::remove_all("base");
    DXRenderer without;
    without.device = device_.Device();
    EXPECT_FALSE(without.LoadTerrainEffect());
    without.device = nullptr;
}

TEST_F(EffectRegistryTest, CompiledCacheFromFolderAndPack)
{
    // Without the folder: the pack's compiled entry.
    DXCompiledEffect packed(device_.Device(), "Font.fx", 0, nullptr);
    // The file name and the number 0 lead to the archive entry Font_00000000_0_.fxc.
    ASSERT_NE(packed.effect, nullptr);
    EXPECT_NE(packed.effect->GetTechniqueByName("DrawText2D"), nullptr);
    EXPECT_NE(packed.effect->GetParameterByName(nullptr, "charPosition"), nullptr);

    // With a source and a newer cache file: the cache file.
    FxCompiledFile color;
    std::string error;
    ASSERT_TRUE(MakeCacheEffectFile("color.fx", 0, {}, color, error)) << error;
    ASSERT_TRUE(WriteFixtureFile("base/scripts/color.fx", {'/', '/'}));
    ASSERT_TRUE(WriteFixtureFile("base/scripts/color_00000000_0_.fxc", color.bytes));
    auto now = fs::file_time_type::clock::now();
    // The cache file has just been written, so moving the source two minutes back makes the cache
    // strictly newer.
    fs::last_write_time("base/scripts/color.fx", now - std::chrono::minutes(2));
    DXCompiledEffect cached(device_.Device(), "color.fx", 0, nullptr);
    ASSERT_NE(cached.effect, nullptr);
    EXPECT_NE(cached.effect->GetTechniqueByName("DrawSprite"), nullptr);

    ID3DXEffect* none = nullptr;
    EXPECT_FALSE(LoadCompiledEffect(device_.Device(), "", nullptr, &none, 0));
    // A true result does not mean that an effect was loaded: for a file found nowhere the call
    // succeeds and the pointer stays null. Callers have to check the pointer.
    EXPECT_TRUE(LoadCompiledEffect(device_.Device(), "hdr.fx", nullptr, &none, 0));
    EXPECT_EQ(none, nullptr);
}

// Reads the back buffer into system memory.
class BackBufferPixels {
public:
    // Takes the picture at construction, so later drawing does not change what At returns. The
    // copy uses the back buffer's own size and format because GetRenderTargetData requires both to
    // match.
    explicit BackBufferPixels(IDirect3DDevice9* device)
    {
        IDirect3DSurface9* back = nullptr;
        device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
        D3DSURFACE_DESC desc;
        back->GetDesc(&desc);
        device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &m_copy,
                                            nullptr);
        device->GetRenderTargetData(back, m_copy);
        back->Release();
    }
    ~BackBufferPixels()
    {
        if (m_copy != nullptr)
            m_copy->Release();
    }
    D3DCOLOR At(int x, int y) const
    {
        D3DLOCKED_RECT locked = {};
        if (m_copy == nullptr || FAILED(m_copy->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
            return 0xDEADBEEF;
        // Rows are Pitch bytes apart, which may be more than the pixels need, so the row is
        // located in bytes before x counts pixels.
        const BYTE* row = static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch;
        D3DCOLOR value = reinterpret_cast<const D3DCOLOR*>(row)[x] & 0x00FFFFFF;
        m_copy->UnlockRect();
        return value;
    }
    // The result is dropped, so a picture that cannot be written does not fail the test.
    void Save(const char* path) const { D3DXSaveSurfaceToFileA(path, D3DXIFF_PNG, m_copy, nullptr, nullptr); }

private:
    IDirect3DSurface9* m_copy = nullptr;
};

// Compares red, green and blue separately and ignores the top byte. A difference of 24 per channel
// still passes: 204 against 228 is near, against 229 is not.
bool Near(D3DCOLOR a, D3DCOLOR b)
{
    for (int shift = 0; shift < 24; shift += 8) {
        // The channels become signed before the subtraction; unsigned values would wrap when b is
        // the larger.
        int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -24 || d > 24)
            return false;
    }
    return true;
}

// The field order has to match the vertex format set in DrawQuad: position first, then one pair of
// texture coordinates, 20 bytes in all.
struct QuadVertex {
    float x, y, z;
    float u, v;
};

// A quad over the whole target through the effect's current technique.
void DrawQuad(IDirect3DDevice9* device, ID3DXEffect* effect)
{
    // The corners run upper left, upper right, lower left, lower right, the order in which a strip
    // makes two triangles of four vertices. Under an identity matrix they are the corners of clip
    // space, and depth 0.5 lies inside the 0 to 1 range.
    const QuadVertex quad[] = {{-1, 1, 0.5f, 0, 0}, {1, 1, 0.5f, 1, 0}, {-1, -1, 0.5f, 0, 1}, {1, -1, 0.5f, 1, 1}};
    device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    UINT passes = 0;
    // A fatal failure returns from this helper only; the calling test goes on to its pixel checks.
    ASSERT_EQ(effect->Begin(&passes, 0), D3D_OK);
    ASSERT_EQ(passes, 1u);
    ASSERT_EQ(effect->BeginPass(0), D3D_OK);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(QuadVertex)), D3D_OK);
    effect->EndPass();
    effect->End();
}

TEST_F(EffectRegistryTest, WrittenEffectDrawsColourAndTexturedQuad)
{
    WriteSourceAndCache("Textured.fx", {});
    DXShaderEffect* record = nullptr;
    ASSERT_NE(OpenEffect(&record, "Textured.fx", device_.Device(), "geometry", nullptr), nullptr);
    ID3DXEffect* fx = record->effect;
    // The handles belong to the record's current effect. They stay good here because no macro
    // changes, and so no reload happens, during the test.
    DXEffectHandle* h = GetEffectHandles(record);
    ASSERT_NE(h[EffectName::WorldViewProjection], nullptr) << "found by its semantic";
    ASSERT_NE(h[EffectName::FillColor], nullptr);
    ASSERT_NE(h[EffectName::Tex], nullptr);
    IDirect3DDevice9* device = device_.Device();
    // Without the depth test the quads cannot be rejected, and clearing the colour target alone is
    // enough.
    device->SetRenderState(D3DRS_ZENABLE, FALSE);

    // The matrix reaches the shader: half size, moved into the upper right
    // quarter, leaves the rest of the target clear.
    D3DXMATRIX quarter;
    // Scaling takes x from -1..1 to -0.5..0.5, and the shift of 0.5 moves it to 0..1; y goes the
    // same way. On a 64 by 64 target that is columns 32 to 63 and rows 0 to 31.
    D3DXMatrixScaling(&quarter, 0.5f, 0.5f, 1.0f);
    // Direct3D multiplies row vectors, so the translation sits in the fourth row.
    quarter._41 = 0.5f;
    quarter._42 = 0.5f;
    ASSERT_EQ(fx->SetMatrix(h[EffectName::WorldViewProjection], &quarter), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    fx->SetTechnique(h[EffectName::ColorFill]);
    D3DXVECTOR4 white(1, 1, 1, 1);
    fx->SetVector(h[EffectName::FillColor], &white);
    DrawQuad(device, fx);
    device->EndScene();
    {
        // The block ends the snapshot's life, and with it its surface, before the next draw.
        BackBufferPixels pixels(device);
        pixels.Save("effect_matrix_quarter.png");
        EXPECT_TRUE(Near(pixels.At(48, 16), D3DCOLOR_XRGB(255, 255, 255))) << std::hex << pixels.At(48, 16);
        // One point in each of the other three quarters, which must keep the clear colour.
        for (auto [x, y] : {std::pair{16, 16}, std::pair{16, 48}, std::pair{48, 48}})
            EXPECT_TRUE(Near(pixels.At(x, y), D3DCOLOR_XRGB(0, 0, 0))) << x << "," << y << std::hex << " "
                                                                       << pixels.At(x, y);
    }

    // Undoes the quarter placement; the two draws that follow have to cover the whole target.
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    ASSERT_EQ(fx->SetMatrix(h[EffectName::WorldViewProjection], &identity), D3D_OK);

    // A flat colour.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    fx->SetTechnique(h[EffectName::ColorFill]);
    // Scaled by 255 the colour is 51, 204 and 102, the values expected below.
    D3DXVECTOR4 fill(0.2f, 0.8f, 0.4f, 1.0f);
    fx->SetVector(h[EffectName::FillColor], &fill);
    DrawQuad(device, fx);
    device->EndScene();
    {
        BackBufferPixels pixels(device);
        pixels.Save("effect_colour_fill.png");
        // The first and last points lie in different triangles of the strip and the middle one
        // near their shared edge, so a missing triangle would show.
        for (auto [x, y] : {std::pair{1, 1}, std::pair{32, 32}, std::pair{62, 62}})
            EXPECT_TRUE(Near(pixels.At(x, y), D3DCOLOR_XRGB(51, 204, 102))) << std::hex << pixels.At(x, y);
    }

    // A textured quad: a 2 x 2 texture, one colour a texel.
    IDirect3DTexture9* texture = nullptr;
    // A single level leaves no smaller mip to be sampled, and a texture in the managed pool can be
    // locked for writing directly.
    ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    const D3DCOLOR texels[2][2] = {{D3DCOLOR_XRGB(255, 0, 0), D3DCOLOR_XRGB(0, 255, 0)},
                                   {D3DCOLOR_XRGB(0, 0, 255), D3DCOLOR_XRGB(255, 255, 255)}};
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Texels are indexed as [y][x] with row 0 at the top, where the quad's v is 0.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            reinterpret_cast<D3DCOLOR*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x] = texels[y][x];
    texture->UnlockRect(0);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    fx->SetTechnique(h[EffectName::Textured]);
    fx->SetTexture(h[EffectName::Tex], texture);
    DrawQuad(device, fx);
    device->EndScene();
    {
        BackBufferPixels pixels(device);
        pixels.Save("effect_textured_quad.png");
        // The four points lie close to the texel centres, at about a quarter and three quarters of
        // a 64 by 64 target. Even linear filtering mixes in little of the neighbouring colours
        // there, and the margin in Near allows for it.
        EXPECT_TRUE(Near(pixels.At(16, 16), texels[0][0])) << std::hex << pixels.At(16, 16);
        EXPECT_TRUE(Near(pixels.At(47, 16), texels[0][1])) << std::hex << pixels.At(47, 16);
        EXPECT_TRUE(Near(pixels.At(16, 47), texels[1][0])) << std::hex << pixels.At(16, 47);
        EXPECT_TRUE(Near(pixels.At(47, 47), texels[1][1])) << std::hex << pixels.At(47, 47);
    }
    // An effect keeps a reference to the texture set on it, so the parameter is cleared first for
    // the Release below to free the texture.
    fx->SetTexture(h[EffectName::Tex], nullptr);
    texture->Release();
    ReleaseEffectRef(record);
}

} // namespace
