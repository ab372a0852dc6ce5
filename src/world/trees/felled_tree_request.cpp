// Request 38: the report of a felled tree.
#include "world/world.h"

#include "core/byte_writer.h"
#include "core/client_state.h"
#include "data/tree_species.h"

// Returns false, with record untouched and nothing sent, when a precondition fails. It takes the
// read hold and the sector's access itself.
bool YorvuWorld::SendFelledTree(int32_t sectorIndex, const YFelledTree& tree,
                                YFelledTreeRecord& record)
{
    if (terrainEdit.clientState == nullptr || !terrainEdit.clientState->HasEnteredWorld())
        return false;
    const TreeSpecies* species =
        terrainEdit.treeSpecies ? terrainEdit.treeSpecies(tree.species) : nullptr;
    // The cell size is checked here because the cell indices below divide by it.
    const int32_t slot = FindGridSlot(sectorIndex);
    if (species == nullptr || slot < 0 || cellSize <= 0)
        return false;

    // The species' reach and trunk radius are factors of this scaled height: a height of 50 gives
    // 15.24, and a reach of 0.5 then gives a trunk length of 7.62.
    const float heightUnits = tree.height * 0.3048f;
    const float trunkLength = species->reach * heightUnits;
    const float trunkRadius = species->trunkRadius * heightUnits;
    const float groundY = GetTerrainHeightXZ(sectorIndex, tree.x, tree.z);

    YVector3 alongTrunk(0.0f, placementPlayer.position.yaw, 0.0f);
    YVector3 overRadius(0.0f, 0.0f, 0.0f);
    {
        YReadHold read(sectorsCS);
        YorvuSector* sector = sectors[slot];
        // The slot number was found before the hold was taken, so the slot itself is checked under
        // it.
        if (sector == nullptr)
            return false;
        YSectorAccess access(*sector, slot);
        GetGroundSlopeAngles(slot, sectorIndex, tree.x, tree.z, alongTrunk, trunkLength);
        GetGroundSlopeAngles(slot, sectorIndex, tree.x, tree.z, overRadius, trunkRadius);
    }

    ByteWriter request;
    // The size is a constant, not measured from the buffer, so a field added or removed below does
    // not change it.
    request.U16(38).U16(0).U32(FelledTreeRequestSize).U16(0).U16(0);
    request.U32(static_cast<uint32_t>(sectorIndex));
    // The cast drops the fraction: x = 130 with a cell size of 4 gives cell 32.
    request.I32(static_cast<int32_t>(tree.x / static_cast<float>(cellSize)));
    request.I32(static_cast<int32_t>(tree.z / static_cast<float>(cellSize)));
    request.U8(static_cast<uint8_t>(tree.species)).Zeros(3);
    request.F32(tree.x).F32(groundY).F32(tree.z);
    request.F32(alongTrunk.x).F32(alongTrunk.y).F32(alongTrunk.z);
    // The second placement lies a tenth of the trunk radius lower: 0.05 for a radius of 0.5.
    request.F32(tree.x).F32(groundY - 0.1f * trunkRadius).F32(tree.z);
    request.F32(overRadius.x).F32(overRadius.y).F32(overRadius.z);

    record.reported = true;
    if (terrainEdit.send)
        terrainEdit.send(request.Buffer());
    return true;
}

bool YorvuWorld::SendTerrainChange(int32_t sectorIndex, const DXArbor* model, int32_t instance)
{
    if (treeQueries.fell == nullptr)
        return false;
    YFelledTree tree;
    {
        // The locks end with this block, before SendFelledTree takes them again; tree carries the
        // result across.
        YReadHold read(sectorsCS);
        const int32_t slot = FindGridSlot(sectorIndex);
        if (slot < 0 || sectors[slot] == nullptr)
            return false;
        YSectorAccess access(*sectors[slot], slot);
        if (!treeQueries.fell(*sectors[slot], model, instance, tree))
            return false;
    }
    YFelledTreeRecord record;
    return SendFelledTree(sectorIndex, tree, record);
}
