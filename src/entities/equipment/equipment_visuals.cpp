// Worn items on a character's model: showing and hiding the skinned mesh of
// an item in equipment slots 0 to 19, with the body parts it covers. Under
// the engine lock (the inventory handlers on a reader thread).
#include "core/error_reporter.h"
#include "data/game_data.h"
#include "data/records/item_record.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "render/skinned/skin_mesh.h"
#include "world/world.h"

namespace {

// Swaps the worn item meshes of a character by editing its model's part records. ShowEquipment
// resolves the item's class id to a mesh and textures, takes the slot from the mesh's first part,
// hides what held that slot, then fills the record and the creature's id and class entries.
// HideEquipment finds the item by its id and clears the records of both layers. For the local
// player the two also keep the inventory's worn items in step. Slots below 10 additionally mark
// the body parts their mesh covers.
constexpr int32_t WornSlotCount = 20;

// The model's record of a worn slot: 0 to 9 in place, 10 to 19 from 13 on.
CharacterPartRecord& SlotRecord(CharacterPartRecord* records, int32_t slot)
{
    // Slot 9 uses record 9, slot 10 uses record 13 and slot 19 uses record 22; records 10 to 12
    // belong to no worn slot.
    return records[slot < 10 ? slot : 13 + slot - 10];
}

void SetCovered(Character& model, const std::vector<int32_t>& parts, uint32_t value)
{
    for (int32_t part : parts) {
        // Part numbers come from mesh data, so those outside the array are skipped rather than
        // written.
        if (part >= 0 && part < CharacterCoveredCount)
            model.covered[part] = value;
    }
}

} // namespace

int32_t YorvuWorld::ShowEquipment(uint32_t entityId, const ItemRecord& item)
{
    YorvuCreature* creature = FindCreature(entityId);
    if (creature == nullptr)
        return -1;
    Character* model = creature->model.get();
    if (model == nullptr) {
        YTextLong text("No character loaded for creature: ");
        text.AppendInt(static_cast<int32_t>(entityId));
        LogText(text.c_str());
        return -1;
    }
    YTextShort className;
    // When the lookup function is set it replaces the game data's own lookup; the two are not
    // tried in turn.
    const bool named = objectClientClassName != nullptr ? objectClientClassName(item.classId, className)
                                                        : GameData().GetObjectClientClassName(item.classId, className);
    if (!named || className.IsEmpty())
        return -1;

    // The suffix applies to the mesh name alone. Texture and mask are looked up by the plain class
    // name, so both variants share them.
    const YTextShort meshName = model->modelVariant == 1 ? className + "_f" : className;
    const int32_t meshIndex = FindCharacterMesh(meshName, -1, false, false);
    const int32_t texture = FindCharacterTextureSet(className.c_str());
    const int32_t mask = FindCharacterTextureSet((className + "_mask").c_str());
    const DXSkinMesh* mesh = characterAssets.Mesh(meshIndex);
    if (mesh == nullptr)
        return -1;
    // The mesh decides the slot, not item.slot.
    const int32_t slot = mesh->parts.empty() ? -1 : mesh->parts.front();
    if (slot < 0 || slot >= WornSlotCount) {
        YTextLong text("ShowEquipment: no equipment slot for mesh: ");
        text.Append(meshName.c_str());
        LogText(text.c_str());
        return -1;
    }

    // This has to run before the new id is stored, because HideEquipment finds the old item
    // through equipmentIds.
    if (creature->equipmentIds[slot] != 0)
        HideEquipment(creature->id, static_cast<int32_t>(creature->equipmentIds[slot]));
    creature->equipmentIds[slot] = static_cast<uint32_t>(item.itemId);
    creature->equipmentClasses[slot] = item.classId;

    CharacterPartRecord& record = SlotRecord(model->equipment, slot);
    record.mesh = meshIndex;
    if (slot >= 10) {
        mesh->GetTextureIds(record.textures, 4);
    }
    // Written after the mesh's own texture ids so that the class's texture set takes the first
    // place.
    record.textures[0] = texture;
    record.mask = mask;
    // Dividing by 256 keeps a channel below 1: 0x80 becomes 0.5 and 0xFF about 0.996.
    record.color[0] = static_cast<float>(item.colour >> 16 & 0xFFu) / 256.0f;
    record.color[1] = static_cast<float>(item.colour >> 8 & 0xFFu) / 256.0f;
    record.color[2] = static_cast<float>(item.colour & 0xFFu) / 256.0f;
    record.color[3] = 1.0f;
    if (slot < 10)
        SetCovered(*model, mesh->parts, 1);

    if (creature == player) {
        ItemRecord& copy = player->Items().inventory.items[slot];
        copy = item;
        // The copy takes the slot found from the mesh, which may differ from the one the item came
        // with.
        copy.slot = slot;
    }
    return slot;
}

int32_t YorvuWorld::HideEquipment(uint32_t entityId, int32_t itemId)
{
    YorvuCreature* creature = player != nullptr && player->id == entityId ? player : GetCharacterById(entityId);
    if (creature == nullptr || creature->model == nullptr)
        return 0;
    Character& model = *creature->model;
    int32_t result = 0;
    bool cleared = false;
    // The scan goes on after a match, so an id held in several slots is cleared from all that have
    // a mesh, and result comes from the last one with a usable mesh.
    for (int32_t slot = 0; slot < WornSlotCount; ++slot) {
        CharacterPartRecord& record = SlotRecord(model.equipment, slot);
        if (creature->equipmentIds[slot] != static_cast<uint32_t>(itemId) || record.mesh == -1)
            continue;
        // The mesh is looked up before the record is cleared, since its parts tell which covered
        // flags to lift.
        if (const DXSkinMesh* mesh = characterAssets.Mesh(record.mesh)) {
            if (!mesh->parts.empty())
                result = mesh->parts.front();
            if (slot < 10)
                SetCovered(model, mesh->parts, 0);
        }
        record.Clear();
        SlotRecord(model.equipmentLayer2, slot).Clear();
        creature->equipmentIds[slot] = 0;
        cleared = true;
    }
    // A result of 0 can mean slot 0 or no match at all; cleared tells them apart, so a miss leaves
    // the inventory alone.
    if (creature == player && cleared && result >= 0 && result < InventoryRecord::SlotCount)
        player->Items().inventory.items[result].Clear();
    return result;
}
