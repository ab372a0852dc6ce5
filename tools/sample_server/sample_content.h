// What the sample server serves of the sample world: the account's two
// characters, the player's items with a bag that holds more, the objects
// around the start with a crate to open, the grove and the characters that
// walk by.
#pragma once

#include "protocol/character_messages.h"
#include "protocol/record_writer.h"
#include "protocol/sector_object_messages.h"
#include "protocol/server_messages.h"

#include <cstdint>
#include <map>
#include <vector>

// The two characters of the sample account.
std::vector<CharacterFields> SampleAccountCharacters();

// The entry place: the sample start on its ground, facing +z.
YPosition SampleEntryPosition();

// An item the server keeps: in an inventory slot of the player (container
// 0), in the bag (container = the bag's item id) or in the crate (container
// = the crate's object id).
struct HeldItem {
    ItemFixture item;
    int32_t container = 0;
};
std::vector<HeldItem> SamplePlayerItems();
constexpr int32_t SampleBagItemId = 8004;

// A few objects of every sample class around the start.
std::vector<SectorObjectFixture> SampleObjects();

// The crate among the objects opens as a world container of that capacity,
// holding these items (container = the crate's id) at first.
constexpr uint32_t SampleCrateClass = 1002;
constexpr int32_t SampleCrateCapacity = 10;
std::vector<HeldItem> SampleCrateItems(int32_t crateId);

// The use codes a target offers: a character (befriend, be foes, invite to
// the party, trade), the crate (open, label) and any other object (label).
constexpr int32_t OpenUseCode = 6;
constexpr int32_t LabelUseCode = 9;
std::vector<int32_t> CharacterUseCodes();
std::vector<int32_t> ObjectUseCodes(uint32_t classId);

// The grove, sector by sector, numbered from 7000.
std::map<int32_t, std::vector<TreeFields>> SampleGrove();

// The characters that walk by: their spawn, and where each is at a time
// (seconds since they were spawned), walking back and forth in front of the
// entry place.
std::vector<SpawnFields> SampleWalkers();
SnapshotFields SampleWalkerAt(const SpawnFields& walker, size_t index, double seconds);
