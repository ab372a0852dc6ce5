// Builders of the game server's messages of the login, the character screen,
// the world entry and the world, laid out byte by byte as the server sends
// them. The sample server and the tests' scripted peer both send these.
#pragma once

#include "protocol/message_builder.h"
#include "protocol/record_writer.h"

#include <cstdint>
#include <string>
#include <vector>

// 1: +12 u32 the server's ping value; the client echoes it.
MessageBytes Ping(uint32_t value);

// 5: +96 result, +97 access level, +100 a second account value.
MessageBytes LoginReply(uint8_t result, uint8_t access = 0, uint32_t value = 0);

// A character of the account as the character screen and the enter-world
// record carry it.
struct CharacterFields {
    uint32_t id = 0;
    std::string name;
    int32_t age = 25;
    int32_t birthDay = 1;
    int32_t birthMonth = 1;
    // Appearance values 0 to 11 (4 is not sent), 16 height in cm, 17
    // weight in kg.
    int32_t appearance[18] = {};
    int32_t stats[8] = {50, 50, 50, 50, 50, 50, 50, 50};
};

// 15 or 59, 188 bytes: +12 id, +16 char[16] name, +32 age, +36 birth day,
// +40 birth month, +48 appearance 0-3, +68 appearance 5-11, +100 height,
// +104 weight, +108 the eight stats, the rest zero.
MessageBytes CharacterMessage(uint16_t id, const CharacterFields& character);

// 29: +12 player id, +16 position (sector, x, y, z, three angles), +44 0,
// +48/+52 the real time in seconds, low and high halves.
MessageBytes EnterWorldMessage(uint32_t playerId, const YPosition& position, uint64_t realTime);

// 16, 4524 bytes: the local player's whole record. +16 name, +36/+40 birth
// day and month, +48.. appearance, +100 the stats as pairs (current,
// maximum) in the order 0, 1, 2, 3, 4, 6, 7, 5, +168 group id, +172 skill
// values, +1172 lock states, +1424/+2424 recent and total uses, +3424
// levels, +4424 the five tool-slot item ids, +4444 their values, +4464
// position, +4492 scale, +4496 half extents.
struct PlayerRecordFields {
    CharacterFields character;
    YPosition position;
    float scale = 1.0f;
    float halfExtents[3] = {0.35f, 0.95f, 0.25f};
    // Skill index, value and level.
    struct Skill {
        int32_t index;
        float value;
        int32_t level;
    };
    std::vector<Skill> skills;
    int32_t toolSlotItems[5] = {};
};
MessageBytes PlayerRecordMessage(const PlayerRecordFields& player);

// 32: +12 zone number, +16 eight char[64] texts.
MessageBytes ZoneLoadNotice(uint32_t zone, const std::vector<std::string>& texts);

// A tree as the tree messages place it.
struct TreeFields {
    uint32_t id = 0;
    uint16_t cellX = 0;
    uint16_t cellZ = 0;
    uint8_t species = 1;
    float rotation = 0.0f;
    float scale = 1.0f;
};
// 40: +12 u16 count (the entries and the closing one), +16 sector, then
// 20-byte entries (+0 id, +4 0, +8 cell x, +10 cell z, +12 species, +16
// rotation, +20 scale) closed by an entry of zeros.
MessageBytes TreeBatchMessage(int32_t sector, const std::vector<TreeFields>& trees);

// 37: the world's environment: +16/+20 real time, +28/+32 clouds, +36/+40
// wind, +44/+48 snow, +52 precipitation (0 none, 1 rain, 2 snow), +53
// weather flag.
struct EnvironmentFields {
    uint64_t realTime = 0;
    float clouds[2] = {};
    float wind[2] = {};
    float snow[2] = {};
    uint8_t precipitation = 0;
    uint8_t weatherFlag = 0;
};
MessageBytes EnvironmentMessage(const EnvironmentFields& environment);

// 114, 1104 bytes: +12 chat type, +16 char[32] sender, +48 char[32]
// recipient, +80 char[1024] text.
MessageBytes ChatLineMessage(uint32_t chatType, const char* sender, const char* recipient, const char* text);

// 119: +12 character id, +16 0, +20 the item.
MessageBytes InventoryAddMessage(uint32_t characterId, const ItemFixture& item);
// 123: +12 character id, +16 the item: the whole item into its slot (119
// links an item to a slot; 123 gives all its fields).
MessageBytes InventorySetMessage(uint32_t characterId, const ItemFixture& item);
// 120: +12 item id, +16 0, +20 character id, +24 slot.
MessageBytes InventoryRemoveMessage(uint32_t characterId, int32_t itemId, int32_t slot);
// 118: +12 item id, +16 object class id (0: the place is emptied), +20
// tool-belt place.
MessageBytes ToolBeltMessage(int32_t itemId, int32_t classId, int32_t place);
// 124: +12 container id, +16 slot, +20 the item.
MessageBytes ContainerAddMessage(int32_t containerId, int32_t slot, const ItemFixture& item);
// 125: +12 item id.
MessageBytes ContainerRemoveMessage(int32_t itemId);

// 112: +12 character id, +16 action, +20 use code, +24 f32 value.
MessageBytes StartActionMessage(uint32_t characterId, int32_t action, int32_t useCode, float value);
// 113: +12 character id, +16 code (2: the action ends normally).
MessageBytes InterruptActionMessage(uint32_t characterId, int32_t code);

// 49: an item lying in the world: +12 place, +40 scale, +44 8 zero bytes,
// +52 placement state, +56 effect, +60 light colour, +64 range, +68 fade,
// +72 fall, +76 the item.
MessageBytes ObjectUpdateMessage(const YPosition& place, const ItemFixture& item);

// 62, 72 bytes: one change of the player's lists: +12 character id, +16
// list kind, +20 class id, +24 days, +28 char[16] name, +44 char[16] second
// name, +60 rank id, +64 rank power, +68 leader, +69 add, +70 clear, +71
// online.
struct SocialListFields {
    uint32_t characterId = 0;
    uint32_t kind = 6;
    int32_t classId = -1;
    int32_t days = -1;
    std::string name;
    std::string secondName;
    uint32_t rankId = 0;
    uint32_t rankPower = 0;
    uint8_t leader = 0;
    uint8_t add = 1;
    uint8_t clear = 0;
    uint8_t online = 1;
};
MessageBytes SocialListMessage(const SocialListFields& change);
// 63: +12 character id, +16 health maximum, +20 health, +24 energy maximum,
// +28 energy.
MessageBytes PartyMemberValuesMessage(uint32_t characterId, uint32_t healthMaximum, uint32_t health,
                                      uint32_t energyMaximum, uint32_t energy);
// 213: +12 the id of the entity to label.
MessageBytes EntityLabelOpenMessage(uint32_t entityId);
// What a target offers the player.
struct UseOptionsFields {
    int32_t targetId = 0;
    int32_t secondId = 0;  // a character's class, an object's class
    int32_t kind = 3;      // 2 a character, 3 a world object
    YPosition position;
    std::vector<int32_t> codes;  // at most ten use codes
    int32_t count = -1;          // the number of actions sent; -1 the codes'
};
// 144, 108 bytes: +12 target id, +16 second id, +20 kind, +24 alternative
// id 0, +28 alternative kind 0, +32 position (28), +60 count, +64 ten
// codes, +104 4 zero bytes.
MessageBytes UseOptionsMessage(const UseOptionsFields& options);
// 56: a creature's status, health 80 of 100 and energy 60 of 100.
MessageBytes CreatureStatusMessage(uint32_t id);
