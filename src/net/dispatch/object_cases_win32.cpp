// Dispatcher cases of world objects, lights and effects, the local player's
// items and containers, and the player's records (skills aside).
#include "entities/inventory/container_window_messages.h"
#include "net/dispatch/engine_cases.h"

#include "core/engine.h"
#include "data/records/item_record.h"
#include "core/error_reporter.h"
#include "data/records/scheme_record.h"
#include "entities/inventory/item_windows.h"
#include "entities/objects/sector_object_record.h"
#include "entities/player.h"
#include "net/message_fields.h"
#include "world/world.h"

#include <algorithm>

namespace {

using Fields = YMessageFields;

// The item message at `at`; false when the message holds less than it asks
// for (the dispatcher has checked the length, so only a damaged record).
bool ReadItem(const Fields& f, size_t at, ItemRecord& item)
{
    ItemMessage message;
    if (f.Data(at) == nullptr || !message.Assign(f.Data(at), f.Left(at)))
        return false;
    item.SetFromMessage(message);
    return true;
}

// An ARGB colour as red, green, blue and alpha from 0 to 255.
void UnpackColour(uint32_t argb, float colour[4])
{
    colour[0] = static_cast<float>((argb >> 16) & 0xFF);
    colour[1] = static_cast<float>((argb >> 8) & 0xFF);
    colour[2] = static_cast<float>(argb & 0xFF);
    colour[3] = static_cast<float>(argb >> 24);
}

// Objects, lights and effects.

// Id 45: the records the count announces, each its own creation. A count
// the message is too short for is logged and only the whole records it
// holds are created.
void ObjectAdd(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    YScopedLock hold(engine.engineLock);
    YorvuWorld* world = engine.world;
    if (world == nullptr)
        return;
    bool shortMessage = false;
    const uint32_t count = ObjectBatchRecordCount(f.H(12), size, shortMessage);
    if (shortMessage) {
        YTextLong line("Object batch shorter than its record count: ");
        line.AppendInt(static_cast<int32_t>(f.H(12)));
        LogText(line);
    }
    const int32_t sector = f.I(16);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = ObjectBatchHeaderSize + SectorObjectRecordSize * i;
        world->ServerObjectAdd(sector, f.Data(at), SectorObjectRecordSize);
    }
}

// Id 46. The world's removal lets the selections go (under both locks).
void ObjectRemove(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    YScopedLock hold(engine.engineLock);
    YScopedLock input(engine.frameInputLock);
    if (YorvuWorld* world = engine.world)
        world->ServerObjectRemove(Fields(message, size).U(12));
}

// Id 47: an item dropped into the world (the dispatcher holds the engine
// lock).
void ObjectPlace(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    YorvuWorld* world = engine.world;
    ItemRecord item;
    if (world != nullptr && ReadItem(f, 76, item))
        world->ServerObjectPlace(item, f.Position(12), f.F(40));
}

// Id 49. The whole case holds the engine lock: the light pool and the motion
// controllers are the frame's too. The world takes the frame/input lock
// after it.
void ObjectUpdate(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    YScopedLock hold(engine.engineLock);
    YorvuWorld* world = engine.world;
    ItemRecord item;
    if (world == nullptr || !ReadItem(f, 76, item))
        return;
    if (!world->ServerObjectUpdate(item, f.Position(12), f.F(40), f.I(52), f.I(56)))
        return;
    const uint32_t objectId = static_cast<uint32_t>(item.itemId);
    if (f.F(64) != 0.0f) {
        float colour[4];
        UnpackColour(f.U(60), colour);
        world->SetEntityLight(objectId, 0, colour, f.F(64), f.F(68));
    }
    if (f.I(72) != 0)
        world->StartFallingTree(objectId, f.I(72));
}

// Id 50: the dispatcher has checked the count against the ten entries and
// the bytes; entries with object id 0 are skipped.
void ObjectBatch(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    YScopedLock hold(engine.engineLock);
    YorvuWorld* world = engine.world;
    if (world == nullptr)
        return;
    const uint32_t count = f.U(12);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = 16 + YObjectRecord::Size * i;
        YObjectRecord record;
        if (f.Data(at) == nullptr || !record.Assign(f.Data(at), f.Left(at)))
            break;
        if (record.item.itemId == 0)
            continue;
        ItemRecord item;
        item.SetFromObject(record.item);
        if (!world->ServerObjectUpdate(item, record.position, record.scale, record.value1, record.value2))
            continue;
        if (record.lightRange != 0.0f) {
            float colour[4];
            UnpackColour(record.lightColour, colour);
            world->SetEntityLight(static_cast<uint32_t>(item.itemId), 0, colour, record.lightRange,
                                  record.lightFade);
        }
    }
}

// Id 51. The world takes the frame/input lock after the engine lock.
void ObjectDelete(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    YScopedLock hold(engine.engineLock);
    if (YorvuWorld* world = engine.world)
        world->RemoveWorldObject(Fields(message, size).U(12));
}

void SetLight(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    if (engine.world == nullptr)
        return;
    float colour[4];
    UnpackColour(f.U(20), colour);
    engine.world->SetEntityLight(f.U(12), f.B(16), colour, f.F(24), f.F(28));
}

void EntityEffect(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    if (engine.world != nullptr)
        engine.world->SetCharacterEffect(f.U(12), f.I(20), f.B(16), 0);
}

void ReseatObjects(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    if (engine.world != nullptr)
        engine.world->ServerReseatObjects(Fields(message, size).Position(16));
}

// Inventory and containers. Ids 124 to 126 and 163 come from the main
// queue without the engine lock; they take it as 119 and 122 have it, since
// both change the player's item records.

// The inventory window and the action bars that copy its slots.
void RefreshInventoryPanels(YorvuEngine& engine)
{
    if (engine.world != nullptr)
        engine.world->ItemWindows().RefreshInventoryPanels();
    else
        engine.RefreshInventoryPanels();
}

void InventoryAdd(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    ItemRecord item;
    if (engine.world != nullptr && ReadItem(f, 20, item))
        engine.world->ServerInventoryAdd(f.U(12), item);
    RefreshInventoryPanels(engine);
}

void InventoryRemove(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    YScopedLock hold(engine.engineLock);
    if (engine.world == nullptr)
        return;
    engine.world->ServerInventoryRemove(f.U(20), f.I(12), f.I(24));
    RefreshInventoryPanels(engine);
    engine.world->RefreshCraftSlots();
}

void CarriedItemValue(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    if (engine.world != nullptr)
        engine.world->ServerCarriedItemValue(f.U(16), f.I(12), f.I(24));
    RefreshInventoryPanels(engine);
}

void InventorySet(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    YScopedLock hold(engine.engineLock);
    ItemRecord item;
    if (engine.world != nullptr && ReadItem(f, 16, item))
        engine.world->ServerInventorySet(f.U(12), item);
    RefreshInventoryPanels(engine);
}

void ContainerAdd(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    YScopedLock hold(engine.engineLock);
    ItemRecord item;
    if (engine.world != nullptr && ReadItem(f, 20, item))
        engine.world->ServerContainerAdd(item, f.I(12), f.I(16));
}

void ContainerRemove(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    YScopedLock hold(engine.engineLock);
    if (engine.world != nullptr)
        engine.world->ServerContainerRemove(Fields(message, size).I(12));
}

void ContainerItemValue(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    YScopedLock hold(engine.engineLock);
    if (engine.world != nullptr)
        engine.world->ServerContainerItemValue(f.I(12), f.I(16), f.B(20));
}

// Id 163, on the main thread under the engine lock: the count at +68 is
// held to the items the message carries and the record takes.
void ContainerOpen(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    ContainerOpenMessage open;
    if (!ReadContainerOpen(message, size, open))
        return;
    YScopedLock hold(engine.engineLock);
    if (engine.world == nullptr)
        return;
    engine.world->ServerContainerOpen(open.containerId, open.value, open.kind, open.capacity, open.parentId,
                                      open.parentKind, open.position, open.count, open.items,
                                      static_cast<size_t>(open.count) * ContainerOpenMessage::ItemSize,
                                      open.refreshOnly, open.title);
}

// The local player's records.

void SocialEntryValues(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    if (engine.player != nullptr)
        engine.player->UpdatePartyMember(f.I(12), f.I(16), f.I(20), f.I(24), f.I(28));
}

void SocialEntryState(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    if (engine.player != nullptr)
        engine.player->SetSocialOnline(f.I(16), f.I(12), f.B(20));
    engine.RefreshSocialList(f.I(16));
}

// 149: +12 territory name (32), +44 tribe name (32), +76 danger level, +80
// relation, +84 warning count.
void Territory(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    if (engine.player != nullptr)
        engine.player->SetTerritory(f.Short(12, 32).c_str(), f.Short(44, 32).c_str(), f.U(76), f.U(84), f.U(80));
}

void StatBlock(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    float values[24];
    for (size_t i = 0; i < 24; ++i)
        values[i] = f.F(12 + 4 * i);
    if (engine.player != nullptr)
        engine.player->SetStats(values);
    engine.RefreshStatsPanel();
    engine.RefreshStatUses();
}

// Id 212: the world's local player ends its action at its next update.
void EndAction(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    YorvuPlayer* player = engine.world != nullptr ? engine.world->player : nullptr;
    if (player != nullptr && player->id == Fields(message, size).U(12))
        player->endAction = 1;
}

void SchemeAdded(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    SchemeRecord scheme;
    if (engine.player == nullptr || f.Data(16) == nullptr || !scheme.Assign(f.Data(16), f.Left(16)))
        return;
    if (engine.player->AddScheme(scheme))
        engine.ServerSchemesChanged(scheme.category);
}

void SchemeRemoved(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    if (engine.player == nullptr)
        return;
    const bool removed = f.B(20) != 0 ? engine.player->RemoveSchemeGroup(f.I(16))
                                      : engine.player->RemoveScheme(f.I(12));
    if (removed)
        engine.ServerSchemesChanged(f.I(16));
}

void RevivePanelFlags(YorvuEngine& engine, const uint8_t*, uint32_t) { engine.ClearRevivePanelFlags(); }

}  // namespace

void AddObjectCases(YEngineCaseTable& cases)
{
    cases[45] = ObjectAdd;
    cases[46] = ObjectRemove;
    cases[47] = ObjectPlace;
    cases[49] = ObjectUpdate;
    cases[50] = ObjectBatch;
    cases[51] = ObjectDelete;
    cases[53] = SetLight;
    cases[54] = EntityEffect;
    cases[55] = ReseatObjects;
    cases[119] = InventoryAdd;
    cases[120] = InventoryRemove;
    cases[122] = CarriedItemValue;
    cases[123] = InventorySet;
    cases[124] = ContainerAdd;
    cases[125] = ContainerRemove;
    cases[126] = ContainerItemValue;
    cases[163] = ContainerOpen;
    cases[63] = SocialEntryValues;
    cases[67] = SocialEntryState;
    cases[149] = Territory;
    cases[206] = StatBlock;
    cases[212] = EndAction;
    cases[70] = SchemeAdded;
    cases[71] = SchemeRemoved;
    cases[160] = RevivePanelFlags;
}
