// The detail lines of an item: the tooltip's rows and the rows other windows
// (the vendor window) write into their own lists, and the item fields they
// read, named in one place.
#pragma once

#include "core/text.h"
#include "data/records/item_record.h"
#include "panels/hud/items/equipment_rules.h"

#include <cstdint>
#include <vector>

class DXTextList;

// The item fields the detail lines read (the gender restriction is the
// slot rules', equipment_rules.h).
inline int32_t ItemQuality(const ItemRecord& item) { return item.value4; }
inline bool ItemShowsDurability(const ItemRecord& item) { return item.flags[0] != 0; }
inline int32_t ItemDurability(const ItemRecord& item) { return item.values3[1]; }
inline int32_t ItemMaximumDurability(const ItemRecord& item) { return item.values3[2]; }
inline bool ItemShowsSecondText(const ItemRecord& item) { return item.values6[2] != 0; }
inline int32_t ItemPermissionCode(const ItemRecord& item) { return item.values6[5]; }
inline int32_t ItemLockCode(const ItemRecord& item) { return item.values6[6]; }
inline int32_t ItemContentsCount(const ItemRecord& item) { return item.values2[0]; }
inline const char* ItemContentsName(const ItemRecord& item) { return item.text3; }
inline int32_t ItemHandSlotType(const ItemRecord& item) { return item.link; }
inline float ItemBaseDamage(const ItemRecord& item) { return item.reals[0]; }

// One detail row: its text and colour index (0: the list's colour).
struct ItemDetailRow {
    YTextLong text;
    int32_t colour = 0;
};

// The name's colour: by the grade code when it is not 0, else by the
// quality fraction when that is above 0, else 22.
int32_t ItemNameColour(const ItemRecord& item);

// The damage row's three figures. q = quality / 100; quality damage = (q x q
// x 0.5 + 1) x base; durability damage = (0.5 x durability / maximum + 0.5)
// x quality damage, or the quality damage itself when the maximum is not
// above 0 (an item without wear).
struct ItemDamage {
    float base = 0.0f;
    float quality = 0.0f;
    float durability = 0.0f;
};
ItemDamage ItemDamageFigures(const ItemRecord& item);

// The tooltip's rows: the name in its colour, the second text and the
// owner on one row, quality, durability, the description's lines, the
// contents and, for a hand-slot type of 20 to 33, the damage.
std::vector<ItemDetailRow> ItemToolTipRows(const ItemRecord& item);
// The rows other windows show: the tooltip's rows without the damage row,
// the name in colour 0, the second text and the owner on rows of their own.
std::vector<ItemDetailRow> ItemDetailRows(const ItemRecord& item);

// Clears the list and adds the item's detail rows (ItemDetailRows).
void WriteItemDetails(const ItemRecord& item, DXTextList& list);
// Clears the list and adds the rows.
void WriteDetailRows(const std::vector<ItemDetailRow>& rows, DXTextList& list);

// What an item-details answer refreshes in a slot's copy of the item: the
// texts, quality, durability, contents and grade.
void CopyItemDetails(const ItemRecord& from, ItemRecord& to);
