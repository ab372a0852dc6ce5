// Loading a sector from its zone's files.
#include "world/world.h"

#include "terrain/patches/terrain_geometry.h"
#include "terrain/patches/terrain_sector.h"

#include "core/error_reporter.h"
#include "core/game_options.h"
#include "core/files/packer.h"
#include "world/trees/forest_sector.h"

#include <memory>

namespace {

constexpr char kZonePack[] = "Zone";
constexpr char kZoneWorkFolder[] = "ZoneWork";

// An empty suffix gives the bare number: zone 12 yields "12", "12_surface" or "12.ywf".
YTextShort ZoneName(int32_t zone, const char* suffix)
{
    YTextShort name;
    name.AppendInt(zone);
    name.Append(suffix);
    return name;
}

// Loads a whole entry of the pack; empty when there is none.
std::unique_ptr<uint8_t[]> LoadEntry(bool workMode, const char* name, uint32_t& size)
{
    // Opened for this one entry and closed again on return. Work mode reads from a folder in place
    // of the pack.
    std::unique_ptr<YPacker> pack(workMode ? OpenFolderPack(kZoneWorkFolder) : OpenPack(kZonePack));
    uint8_t* data = nullptr;
    size = 0;
    if (pack != nullptr)
        pack->Load(name, data, size);
    if (data == nullptr)
        size = 0;
    // The caller owns the array, which is freed with delete[].
    return std::unique_ptr<uint8_t[]>(data);
}

} // namespace

// The slot number alone is ambiguous: grid sectors and move sectors are two arrays with their own
// lengths, and moveSector picks one. An out-of-range slot gives null, as does an empty one, so
// callers need a single check.
YorvuSector* YorvuWorld::SectorInSlot(int32_t slot, bool moveSector) const
{
    if (moveSector)
        return (slot >= 0 && slot < MoveSlotCount) ? moveSectors[slot] : nullptr;
    return (slot >= 0 && slot < GridSlotCount) ? sectors[slot] : nullptr;
}

// Without options the packed files are used.
bool YorvuWorld::ZoneWorkMode() const { return options != nullptr && options->zoneWorkMode; }

ZoneLocation YorvuWorld::LocateSector(int32_t sectorIndex) const
{
    return LocateSectorInZone(sectorIndex, worldWidth, zonesPerRow, cellsPerSector);
}

bool YorvuWorld::ReadZoneBitmap(const YTextShort& name, ZonePixelFormat format,
                                ZoneBitmap& bitmap) const
{
    const bool workMode = ZoneWorkMode();
    const YTextShort fileName = name + ".png";
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> file = LoadEntry(workMode, fileName, size);
    // The decode runs only when the file was found; both failures end in the same warning, whose
    // wording tells which source was in use.
    if (file == nullptr ||
        !DecodeZoneBitmap(device, file.get(), size, format, zoneBitmapSize, bitmap)) {
        YTextLong text(workMode ? "GetTexturePackFromDirectory Failed: " : "GetTexturePack Failed: ");
        text.Append(name);
        ReportWarning(text);
        return false;
    }
    return true;
}

// Runs the steps in a fixed order: ground levels, surfaces, zone file, then terrain and trees. A
// failure in either bitmap ends the load with false, while a missing zone file does not count as a
// failure. The sector's sectorIndex must be set before the call, since it decides which zone is
// read.
bool YorvuWorld::LoadSector(int32_t slot, bool moveSector)
{
    YorvuSector* sector = SectorInSlot(slot, moveSector);
    if (sector == nullptr)
        return false;
    const int32_t s = sector->sectorIndex;
    // These carry the outcome out of the block below, so the messages can wait until the access
    // object is gone.
    bool groundLoaded = false;
    bool surfacesLoaded = false;
    {
        YSectorAccess access(*sector, slot);
        groundLoaded = SectorLoadGroundlevelsFromBitmap(s, slot, moveSector);
        if (groundLoaded)
            surfacesLoaded = SectorLoadSurfacesFromBitmap(s, slot, moveSector);
        if (surfacesLoaded)
            SectorLoadZoneFile(s, slot, moveSector);
    }
    // Reported after the sector lock is released: an error box blocks.
    if (!groundLoaded) {
        YTextLong text("Unable To Load Ground Levels For Zone: ");
        text.AppendInt(s).Append(" Sector: ").AppendInt(slot);
        if (moveSector)
            text.Append(" Move Sectors");
        ReportError(nullptr, text);
        return false;
    }
    if (!surfacesLoaded) {
        YTextLong text("Unable To Load Surfaces For Zone: ");
        text.AppendInt(s);
        ReportError(nullptr, text);
        return false;
    }
    // Comes after both bitmaps, as the terrain's height and surface areas are filled here.
    BuildSectorTerrain(*sector);
    CreateForestSector(s, slot, moveSector);
    return true;
}

bool YorvuWorld::SectorLoadGroundlevelsFromBitmap(int32_t sectorIndex, int32_t slot,
                                                  bool moveSector)
{
    const ZoneLocation at = LocateSector(sectorIndex);
    YorvuSector* sector = SectorInSlot(slot, moveSector);
    ZoneBitmap bitmap;
    // The order of the conditions matters: the bitmap is read only for an existing sector and
    // decoded only after a good read. All three failures share one warning that names the zone.
    if (sector == nullptr || !ReadZoneBitmap(ZoneName(at.zone, ""), ZonePixelFormat::Bgra32, bitmap) ||
        !DecodeGroundLevels(bitmap, at.x0, at.z0, heightScale, *sector)) {
        YTextLong text("SectorLoadGroundlevelsFromBitmap Failed: ");
        text.AppendInt(at.zone);
        ReportWarning(text);
        return false;
    }
    return true;
}

bool YorvuWorld::SectorLoadSurfacesFromBitmap(int32_t sectorIndex, int32_t slot, bool moveSector)
{
    const ZoneLocation at = LocateSector(sectorIndex);
    YorvuSector* sector = SectorInSlot(slot, moveSector);
    ZoneBitmap bitmap;
    // The zone number for the report is worked out separately and equals at.zone when zonesPerRow
    // is 40. With worldWidth 400 and 20 zones to a row, sector 1234 lies in zone 1 but is reported
    // as zone 3.
    const bool report = options != nullptr && options->debugOutput;
    // The report names the zone as counted with 40 zones to a row.
    const int32_t reportZone = LocateSectorInZone(sectorIndex, worldWidth, 40, cellsPerSector).zone;
    if (sector == nullptr ||
        !ReadZoneBitmap(ZoneName(at.zone, "_surface"), ZonePixelFormat::Byte8, bitmap) ||
        !DecodeSurfaces(bitmap, at.x0, at.z0, isKnownSurface, report, reportZone, *sector)) {
        YTextLong text("SectorLoadSurfacesFromBitmap Failed: ");
        text.AppendInt(at.zone);
        ReportWarning(text);
        return false;
    }
    return true;
}

// Called by LoadSector while it holds the sector's access object, so it takes none itself. It
// returns nothing because water is optional for a sector.
void YorvuWorld::SectorLoadZoneFile(int32_t sectorIndex, int32_t slot, bool moveSector)
{
    YorvuSector* sector = SectorInSlot(slot, moveSector);
    if (sector == nullptr)
        return;
    const ZoneLocation at = LocateSector(sectorIndex);
    // Cleared before the file is looked for, so a zone without one does not leave the previous
    // water in the slot.
    sector->waterChunks.clear();

    const YTextShort name = ZoneName(at.zone, ".ywf");
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> file = LoadEntry(ZoneWorkMode(), name, size);
    if (file == nullptr || size == 0)
        return;

    std::vector<WaterChunk> chunks;
    std::vector<uint8_t> vertices;
    // A false result is only logged: the chunks read before the break are still handed to the
    // sector below.
    if (!ReadZoneWater(file.get(), size, at.x0, at.z0, cellsPerSector, chunks, vertices)) {
        YTextLong line("Zone file ends inside a chunk: ");
        line.Append(name);
        LogText(line);
    }
    sector->SetWaterChunks(device, std::move(chunks), vertices);
}

bool YorvuWorld::CreateForestSector(int32_t sectorIndex, int32_t slot, bool moveSector)
{
    YorvuSector* sector = SectorInSlot(slot, moveSector);
    if (sector == nullptr)
        return true;
    // Built before the sector is locked, so the lock covers just the exchange of two pointers.
    DXArborForestSector* created = CreateForestSectorFor(forest, sectorIndex);
    DXArborForestSector* replaced = nullptr;
    {
        YSectorAccess access(*sector, slot);
        replaced = sector->forestSector;
        sector->forestSector = created;
    }
    // A move sector's trees join the forest's list when the swap brings the
    // sector into the grid; the sector-move thread never takes the forest's
    // lock under its read hold. A move sector holds none before its load:
    // the swap deletes those of the sectors that leave.
    if (!moveSector)
        RegisterForestSector(created);
    // The old trees go last, once the sector no longer points to them and the lock is released.
    DeleteForestSector(replaced);
    return true;
}

void YorvuWorld::BuildSectorTerrain(YorvuSector& sector)
{
    // Outside the queue: the sector is not drawn until it joins the grid.
    sector.grid = sectors;
    DXTerrainSector& terrain = *sector.terrain;
    const int32_t s = sector.cellsPerSide;
    // When the vertex buffer cannot be created, both updates are left out.
    if (!terrain.CreateHeightVertexBuffer(device, TerrainLevelCount - 1))
        return;
    // One more than the cells, to take in the far edge: 64 cells to a side have 65 corner points.
    terrain.UpdateHeightArea(0, 0, s + 1, s + 1);
    terrain.UpdateSurfaceArea(0, 0, s + 1, s + 1);
}

// Searches by world index, not by slot, and looks only at the grid, so a sector still among the
// move sectors is not found. The sector keeps ownership of the terrain returned; null means no
// grid sector has that index.
DXTerrainSector* YorvuWorld::GridTerrain(int32_t sectorIndex) const
{
    for (YorvuSector* sector : sectors)
        if (sector != nullptr && sector->sectorIndex == sectorIndex)
            return sector->terrain.get();
    return nullptr;
}
