// The cost of creating the objects of message 45 batches, with the seasonal
// file of each object's mesh answered as the client now answers it (loaded
// sets, then the pack's directory once per name) and with the per-object
// load of that file from the pack added back, as the unmended form did it.
#include "entities/objects/object_mesh_names.h"

#include "core/files/packer.h"
#include "support/bench.h"
#include "support/writers/mesh_writer.h"
#include "support/object_mesh_fixture.h"
#include "support/writers/pack_writer.h"
#include "support/recorders/report_capture.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t Centre = 3281;
constexpr int32_t ClassCount = 40;
const int32_t BatchSize = BenchSize(10, 400);
constexpr int32_t Batches = 9;

// The unmended existence test of one object: open the pack and load the
// seasonal file, only to see whether it is there.
bool LoadsSeasonalFile(const char* className, int32_t season)
{
    YTextShort name(className);
    name.Append(MeshSeasonSuffix(season));
    name.Append(".mesh");
    std::unique_ptr<YPacker> pack(OpenPack("Meshes"));
    uint8_t* data = nullptr;
    uint32_t size = 0;
    pack->Load(name, data, size);
    const bool found = data != nullptr && size > 0;
    delete[] data;
    return found;
}

double CreateBatches(bool literalCheck)
{
    YorvuWorld world;
    for (int32_t k = 0; k < GridSlotCount; ++k) {
        world.sectors[k] = new YorvuSector(512, (k % 3 - 1) * 512, (k / 3 - 1) * 512, Centre);
        world.sectors[k]->gridSlot = k;
    }
    world.meshLists.device.device = MeshTestDevice();
    const auto start = std::chrono::steady_clock::now();
    for (int32_t b = 0; b < Batches; ++b) {
        const int32_t sector = world.sectors[b]->sectorIndex;
        for (int32_t i = 0; i < BatchSize; ++i) {
            SectorObjectFixture r;
            r.id = static_cast<uint32_t>(b * BatchSize + i + 1);
            r.classId = static_cast<uint32_t>(9000 + (i * 7) % ClassCount);
            r.position = YVector3(static_cast<float>((i * 37) % 500), 0.0f, static_cast<float>((i * 53) % 500));
            const MeshBytes bytes = WriteSectorObjectRecord(r);
            if (literalCheck)
                LoadsSeasonalFile(("class_" + std::to_string(r.classId - 9000)).c_str(), world.season);
            world.ServerObjectAdd(sector, bytes.data(), bytes.size());
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("  %s: %d objects in %.1f ms, %.1f us each; seasonal pack opens %u\n",
                literalCheck ? "with the per-object seasonal load" : "answered without loading",
                Batches * BatchSize, ms, ms * 1000.0 / (Batches * BatchSize), world.meshLists.seasonalPackOpens);
    return ms;
}

} // namespace

TEST(ObjectBatchBenchmark, SeasonalCheckPerObjectAgainstAnsweredOnce)
{
    ReportCapture reports;
    ObjectMeshFixture files;
    std::vector<PackFixtureFile> meshes;
    for (int32_t c = 0; c < ClassCount; ++c) {
        const std::string name = "class_" + std::to_string(c);
        files.AddClass(9000 + c, name);
        // A realistic mesh of a few hundred triangles; half the classes have
        // a spring file.
        MeshFixtureRecord record = BoxMeshRecord({-1, 0, -1}, {1, 2, 1});
        for (int copy = 0; copy < 30; ++copy)
            for (int f = 0; f < 12; ++f)
                record.faces.push_back(record.faces[static_cast<size_t>(f)]);
        meshes.push_back({name + (c % 2 == 0 ? "_sp" : "") + ".mesh", WriteMeshSetFile({record})});
        meshes.push_back({name + "_lod1.mesh", WriteMeshSetFile({BoxMeshRecord({-1, 0, -1}, {1, 2, 1})})});
    }
    ASSERT_TRUE(files.LoadClasses());
    // The packs as the client ships them: one zlib archive.
    SetPackLooseFiles(false);
    StandardPackFiles archive;
    ASSERT_TRUE(archive.WriteArchive("Meshes", BuildPackArchive(meshes, 2, PackFixtureZlib).bytes));
    // Alternated and the best of three of each, so that warm caches favour
    // neither form.
    double literal = 1e30, answered = 1e30;
    for (int run = 0; run < 3; ++run) {
        literal = std::min(literal, CreateBatches(true));
        answered = std::min(answered, CreateBatches(false));
    }
    std::printf("  per-object seasonal load costs %.2fx the answered form\n", literal / answered);
    const std::string size = std::to_string(Batches * BatchSize) + " objects";
    BenchFigure("object batches created", size, answered, "ms");
    BenchFigure("object batches with a seasonal load each / answered once", size, literal / answered, "x");
    SetPackLooseFiles(true);
}
