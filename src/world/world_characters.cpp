// The world's characters as the server describes them: spawn, movement
// snapshots and the state messages. Each handler finds its character by id;
// the model, animation, effect and panel layers take the stored values up.
#include "core/byte_reader.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "world/world.h"

namespace {

// The hit reaction a non-zero hit value plays.
constexpr int32_t HitAnimation = 5403;

// One movement snapshot record (68 bytes):
//   +0 u32 id, +4 i32 sector, +8 f32 x, +12 f32 y (below 0: on the ground),
//   +16 f32 z, +20 12 bytes not read, +32 f32 heading, +36 f32 look pitch
//   (the blended value), +40 u16 animation, +42 padding, +44 u32 word,
//   +48 u32 replaced by the arrival time, +52 not read, +56 f32 speed,
//   +60 u32 rider id, +64 u8 rate, +65 padding.
bool ReadSnapshotRecord(const uint8_t* record, uint32_t size, YMovementSnapshot& snapshot)
{
    ByteReader reader(record, size);
    snapshot.id = reader.U32();
    snapshot.position.sector = reader.I32();
    snapshot.position.x = reader.F32();
    snapshot.position.y = reader.F32();
    snapshot.position.z = reader.F32();
    reader.Seek(32);
    snapshot.heading = reader.F32();
    snapshot.blendValue = reader.F32();
    snapshot.stateCode = reader.U16();
    reader.Seek(44);
    snapshot.word = reader.U32();
    reader.Seek(56);
    snapshot.extraFloat = reader.F32();
    snapshot.extraWord = reader.U32();
    snapshot.rate = reader.U8();
    snapshot.stamp = 0;
    snapshot.carry = 0;
    return reader.Ok() && size >= YorvuWorld::SnapshotRecordSize;
}

// A reader at the message's id field (+12); fails when the message is
// shorter than need bytes.
ByteReader MessageAt(const uint8_t* message, uint32_t size, uint32_t need)
{
    ByteReader reader(message, size);
    if (size < need)
        reader.Fail();
    reader.Seek(12);
    return reader;
}

} // namespace

// 102: +12 id, +16 class id, +20 kind, +24 creature class, +28 group id,
// +32 name (64), +96 model name (64), +160 display name (64), +224 pet owner
// name (64), +288 group name (32), +320 group title (16), +336 appearance,
// +384 strength, +388 sector, +392 x, y (0 or below: on the ground), z,
// +404 yaw, +408 scale, +412 half extents x, y, z, +424 reach, +428 mount
// id, +432 mount kind, +436 rider id, +444 hidden flag.
bool YorvuWorld::ServerCharacterSpawn(const uint8_t* message, uint32_t size)
{
    if (message == nullptr || size < SpawnFieldsLength)
        return false;
    ByteReader reader(message, size);
    reader.Seek(12);
    const uint32_t id = reader.U32();
    const int32_t classId = reader.I32();
    const int32_t kind = reader.I32();
    const int32_t creatureClass = reader.I32();
    const int32_t groupId = reader.I32();
    YTextShort name, modelName, displayName, petOwnerName, groupName, groupTitle;
    reader.Text(name, 64);
    reader.Text(modelName, 64);
    reader.Text(displayName, 64);
    reader.Text(petOwnerName, 64);
    reader.Text(groupName, 32);
    reader.Text(groupTitle, 16);
    reader.Seek(388);
    YPosition position;
    position.sector = reader.I32();
    position.x = reader.F32();
    position.y = reader.F32();
    position.z = reader.F32();
    position.yaw = reader.F32();
    const float scale = reader.F32();
    YVector3 halfExtents;
    halfExtents.x = reader.F32();
    halfExtents.y = reader.F32();
    halfExtents.z = reader.F32();
    const float reach = reader.F32();
    const uint32_t mountId = reader.U32();
    const int32_t mountKind = reader.I32();
    const uint32_t riderId = reader.U32();
    reader.Seek(444);
    const uint8_t hidden = reader.U8();
    if (!reader.Ok())
        return false;

    YorvuCreature* character = GetCharacterById(id);
    if (character == nullptr) {
        character = new YorvuCreature();
        character->id = id;
        characters.push_back(character);
    }
    if (position.y <= 0.0f)
        position.y = GetHeightLocked(position);
    character->position = position;
    character->previousPosition = position;
    character->classId = classId;
    character->kind = kind;
    character->creatureClass = creatureClass;
    character->groupId = groupId;
    character->name = name;
    character->modelName = modelName;
    character->displayName = displayName;
    character->petOwnerName = petOwnerName;
    character->groupName = groupName;
    character->groupTitle = groupTitle;
    character->scale = scale;
    character->reach = reach;
    character->mountId = mountId;
    character->mountKind = mountKind;
    character->riderId = riderId;
    character->hidden = hidden;
    character->playingAnimation = 0;
    SetBoxExtents(character->box, halfExtents, true);
    character->modelLoaded = characterModelLoader == nullptr || characterModelLoader(*this, *character);
    character->ComputeWorldBounds();

    PlaceInCharacterTrees(*character);
    snapshotQueue.SetEntityKey(id, static_cast<int32_t>(id));
    return true;
}

bool YorvuWorld::ServerCharacterSnapshot(const uint8_t* message, uint32_t size)
{
    if (message == nullptr || size < 12 + SnapshotRecordSize)
        return false;
    return ServerCharacterMove(message + 12, size - 12);
}

bool YorvuWorld::ServerCharacterMove(const uint8_t* record, uint32_t size)
{
    YMovementSnapshot snapshot;
    if (record == nullptr || !ReadSnapshotRecord(record, size, snapshot))
        return false;
    YorvuCreature* character = GetCharacterById(snapshot.id);
    if (character == nullptr)
        return false;
    character->riderId = snapshot.extraWord;
    character->snapshotReceived = 1;
    snapshotQueue.PushSnapshot(snapshot, *this);
    return true;
}

bool YorvuWorld::ServerCharacterName(uint32_t id, const YTextShort& name)
{
    if (player != nullptr && player->id == id) {
        player->name = name;
        return true;
    }
    YorvuCreature* character = GetCharacterById(id);
    if (character == nullptr)
        return false;
    character->name = name;
    character->displayName = name;
    return true;
}

bool YorvuWorld::ServerCharacterGroup(uint32_t id, int32_t value, const YTextShort& name,
                                      const YTextShort& title)
{
    if (player != nullptr && player->id == id) {
        player->groupId = value;
        return true;
    }
    YorvuCreature* character = GetCharacterById(id);
    if (character == nullptr)
        return false;
    character->groupId = value;
    character->groupName = name;
    character->groupTitle = title;
    return true;
}

// 60: +12 id, +16 eight {maximum, current} pairs, +80 gauge value, +84
// scale, +88 u16 age, +90 player flag, +91 display name (64).
bool YorvuWorld::ServerCharacterVitals(const uint8_t* message, uint32_t size)
{
    ByteReader reader = MessageAt(message, size, 155);
    const uint32_t id = reader.U32();
    float gauges[8][2];
    for (auto& pair : gauges) {
        pair[0] = reader.F32();
        pair[1] = reader.F32();
    }
    const float gaugeValue = reader.F32();
    const float scale = reader.F32();
    reader.Seek(91);
    YTextShort displayName;
    reader.Text(displayName, 64);
    YorvuCreature* character = reader.Ok() ? GetCharacterById(id) : nullptr;
    if (character == nullptr)
        return false;
    for (int i = 0; i < 8; ++i) {
        character->gauges[i][0] = gauges[i][0];
        character->gauges[i][1] = gauges[i][1];
    }
    character->gaugeValue = gaugeValue;
    character->scale = scale;
    if (!displayName.IsEmpty())
        character->displayName = displayName;
    return true;
}

// 56: +12 id, +16 health max, health, energy max, energy, nourishment max,
// nourishment, hydration max, hydration, attitude, scale (f32 each), +56 u16
// age, +58 display name (64), +124 pet order, +128 target id, +132 threat,
// +136 aggro, +140 a value shown with them, +144 distance.
bool YorvuWorld::ServerCreatureUpdate(const uint8_t* message, uint32_t size)
{
    ByteReader reader = MessageAt(message, size, 148);
    const uint32_t id = reader.U32();
    float values[10];
    for (float& value : values)
        value = reader.F32();
    const uint16_t age = reader.U16();
    YTextShort displayName;
    reader.Text(displayName, 64);
    reader.Seek(124);
    const int32_t petOrder = reader.I32();
    const int32_t targetId = reader.I32();
    const float threat = reader.F32();
    const float aggro = reader.F32();
    const int32_t statusValue = reader.I32();
    const float distance = reader.F32();
    YorvuCreature* character = reader.Ok() ? GetCharacterById(id) : nullptr;
    if (character == nullptr)
        return false;
    character->health[0] = values[0];
    character->health[1] = values[1];
    character->energy[0] = values[2];
    character->energy[1] = values[3];
    character->nourishment[0] = values[4];
    character->nourishment[1] = values[5];
    character->hydration[0] = values[6];
    character->hydration[1] = values[7];
    character->attitude = values[8] + 50.0f;
    character->scale = values[9];
    character->age = age;
    if (!displayName.IsEmpty())
        character->displayName = displayName;
    character->petOrder = petOrder;
    character->targetId = targetId;
    character->threat = threat;
    character->aggro = aggro;
    character->statusValue = statusValue;
    character->distance = distance;
    return true;
}

// 57: +12 id, +16 owner id, +20 owner name (64).
bool YorvuWorld::ServerCharacterOwner(const uint8_t* message, uint32_t size)
{
    ByteReader reader = MessageAt(message, size, 84);
    const uint32_t id = reader.U32();
    const int32_t ownerId = reader.I32();
    YTextShort ownerName;
    reader.Text(ownerName, 64);
    YorvuCreature* character = reader.Ok() ? GetCharacterById(id) : nullptr;
    if (character == nullptr)
        return false;
    character->petOwnerId = ownerId;
    character->petOwnerName = ownerName;
    return true;
}

// 58: +12 id, +16 display name (64), kept when empty.
bool YorvuWorld::ServerCharacterLabel(const uint8_t* message, uint32_t size)
{
    ByteReader reader = MessageAt(message, size, 80);
    const uint32_t id = reader.U32();
    YTextShort displayName;
    reader.Text(displayName, 64);
    YorvuCreature* character = reader.Ok() ? GetCharacterById(id) : nullptr;
    if (character == nullptr)
        return false;
    if (!displayName.IsEmpty())
        character->displayName = displayName;
    return true;
}

bool YorvuWorld::ServerConditions(uint32_t id, const ConditionTable& table)
{
    YorvuCreature* character = GetCharacterById(id);
    if (character == nullptr)
        return false;
    character->conditions = table;
    return true;
}

bool YorvuWorld::ServerMountChange(uint32_t riderId, uint32_t mountId, int32_t mountKind)
{
    YorvuCreature* rider = GetCharacterById(riderId);
    if (rider != nullptr) {
        const uint32_t oldMount = rider->mountId;
        rider->mountId = mountId;
        rider->mountKind = mountId != 0 ? mountKind : 0;
        rider->playingAnimation = 0;
        // The mount left behind no longer carries it.
        YorvuCreature* left = oldMount != 0 && oldMount != mountId ? GetCharacterById(oldMount) : nullptr;
        if (left != nullptr && left->riderId == riderId)
            left->riderId = 0;
    }
    if (mountId != 0) {
        if (YorvuCreature* mount = GetCharacterById(mountId)) {
            mount->riderId = riderId;
            mount->playingAnimation = 0;
        }
    }
    return rider != nullptr;
}

bool YorvuWorld::ServerCharacterHit(uint32_t id, int32_t value)
{
    YorvuCreature* character = GetCharacterById(id);
    if (character == nullptr)
        return false;
    if (value != 0)
        PlayCharacterAnimationEx(id, HitAnimation, false, 0, false, 1.0f, 0.1f, 0.1f, 0);
    return true;
}

bool YorvuWorld::ServerCharacterRevive(uint32_t id)
{
    YorvuCreature* character = GetCharacterById(id);
    if (character == nullptr)
        return false;
    character->unconscious = 0;
    character->countdownEnded = 0;
    character->playingAnimation = 0;
    return true;
}

bool YorvuWorld::ServerCharacterCollapse(uint32_t id, float first, float second)
{
    YorvuCreature* character = GetCharacterById(id);
    if (character == nullptr)
        return false;
    character->unconscious = 1;
    character->countdowns[0] = first;
    character->countdowns[1] = second;
    character->countdownEnded = 0;
    return true;
}

bool YorvuWorld::ServerCharacterRecover(uint32_t id)
{
    YorvuCreature* character = GetCharacterById(id);
    if (character == nullptr)
        return false;
    character->unconscious = 0;
    character->countdownEnded = 0;
    return true;
}

bool YorvuWorld::ServerCharacterMode(uint32_t id, uint8_t mode)
{
    if (player != nullptr && player->id == id) {
        player->mode = mode;
        return true;
    }
    YorvuCreature* character = GetCharacterById(id);
    if (character == nullptr)
        return false;
    character->mode = mode;
    return true;
}

bool YorvuWorld::ClearCharacterEffects(uint32_t id)
{
    YorvuCreature* character = GetCharacterById(id);
    if (character == nullptr)
        return false;
    character->effectCount = 0;
    return true;
}

bool YorvuWorld::StartAction(int32_t action, int32_t useCode, int32_t id, float value)
{
    startedAction.active = true;
    startedAction.action = action;
    startedAction.useCode = useCode;
    startedAction.id = id;
    startedAction.value = value;
    return true;
}

bool YorvuWorld::InterruptAction()
{
    startedAction = StartedAction();
    return true;
}
