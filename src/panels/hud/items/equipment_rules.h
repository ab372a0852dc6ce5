// Which item may go into which inventory location, and the swap check the
// drops ask before they send a move. Plain functions over numbers, asked by
// the drop rules (item_drop_rules.h).
//
// Inventory locations: 0-19 clothing, 20-25 belt places in three pairs,
// 26-30 carried containers 0-4, 31 one more worn place, 32 and 33 the hands,
// 34 carried container 8, 35 one more place; below 0 a container place.
#pragma once

#include "core/text.h"
#include "data/records/item_record.h"

#include <cstdint>

// The item fields the slot and container rules read.
inline int32_t ItemToolKind(const ItemRecord& item) { return item.values[1]; }
inline int32_t ItemStorageClass(const ItemRecord& item) { return item.values[4]; }
inline int32_t ItemGenderRestriction(const ItemRecord& item) { return item.values2[4]; }
// The location the item occupies now, and the one it is made for; -1 none.
inline int32_t ItemCurrentLocation(const ItemRecord& item) { return item.slot; }
inline int32_t ItemWearLocation(const ItemRecord& item) { return item.link; }
// A container item that holds something: its two fill values (capacity and
// free places) differ.
inline bool ItemHoldsContents(const ItemRecord& item) { return item.values2[2] != item.values2[3]; }

// The gender restriction of an item held in both hands.
constexpr int32_t BothHandsRestriction = 3;

// True when an item made for wearLocation may sit in inventory location
// slot; a clothing place also runs the gender check, which may write its
// refusal into text.
bool SlotAcceptsItem(int32_t wearLocation, int32_t slot, int32_t genderRestriction, int32_t gender,
                     YTextLong& text);

// An item dragged from draggedFrom (-1: not from an inventory location) into
// targetSlot (-1: a container place), whose occupant, if the target holds an
// item, goes back to draggedFrom: both must fit where they land.
bool CanSwapItems(bool targetHoldsItem, int32_t draggedWear, int32_t targetWear, int32_t draggedFrom,
                  int32_t targetSlot, int32_t draggedRestriction, int32_t targetRestriction, int32_t gender,
                  YTextLong& text);
