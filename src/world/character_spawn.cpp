// The world's characters as the server places them: spawn (102), removal
// (104 and the removals that moves and sector changes make) and the
// movement snapshots (105, 106) handed to the snapshot queue. A character's
// list index is its key in the character trees and in the queue; removal
// resets the entry and a later spawn reuses it, so indices stay put.
#include "core/byte_reader.h"
#include "core/critical_section.h"
#include "core/math/float_math.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "world/character_requests.h"
#include "world/towed_object.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>

namespace {

// Spawns and snapshots farther than this (horizontally) from the player are
// not taken.
constexpr float CharacterRange = 256.0f;

// One movement snapshot record (68 bytes):
//   +0 u32 id, +4 i32 sector, +8 f32 x, +12 f32 y (below 0: on the ground),
//   +16 f32 z, +20 12 bytes not read, +32 f32 heading, +36 f32 look pitch,
//   +40 u16 animation, +42 padding, +44 not read, +48 u32 replaced by the
//   arrival time, +52 not read, +56 f32 speed, +60 u32 rider id, +64 u8
//   rate, +65 padding.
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

float HorizontalDistanceFrom(const YorvuPlayer& player, const YPosition& position)
{
    const YVector3 d = position.Difference(player.position);
    return std::sqrt(d.x * d.x + d.z * d.z);
}

} // namespace

int32_t YorvuWorld::AddCreature(uint32_t id)
{
    int32_t index = -1;
    if (GetCharacterById(id, &index) != nullptr)
        return index;
    for (size_t i = 0; i < characters.size(); ++i) {
        if (characters[i]->setUp == 0)
            return static_cast<int32_t>(i);
    }
    characters.push_back(new YorvuCreature());
    return static_cast<int32_t>(characters.size() - 1);
}

YorvuCreature* YorvuWorld::CharacterAt(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= characters.size())
        return nullptr;
    YorvuCreature* character = characters[static_cast<size_t>(index)];
    return character != nullptr && character->setUp != 0 ? character : nullptr;
}

// 102: +12 id, +16 class id, +20 kind, +24 creature class, +28 tribe id,
// +32 name (64), +96 model name (64), +160 display name (64), +224 pet owner
// name (64), +288 tribe name (32), +320 tribe title (16), +336 appearance
// 0, 1, 2, 3, 6, 5, 7, 8, 9 (also 11), 10, +376 not read, +380 weight,
// +384 strength, +388 sector, +392 x, y (0 or below: on the ground), z,
// +404 yaw, +408 scale, +412 half extents x, y, z, +424 reach, +428 mount
// id, +432 mount kind, +436 rider id, +440 not read, +444 hidden flag.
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
    const int32_t tribeId = reader.I32();
    YTextShort name, modelName, displayName, petOwnerName, tribeName, tribeTitle;
    reader.Text(name, 64);
    reader.Text(modelName, 64);
    reader.Text(displayName, 64);
    reader.Text(petOwnerName, 64);
    reader.Text(tribeName, 32);
    reader.Text(tribeTitle, 16);
    CharacterAppearance appearance;
    for (int32_t slot : {0, 1, 2, 3, 6, 5, 7, 8, 9, 10})
        appearance.values[slot] = reader.I32();
    appearance.values[11] = appearance.values[9];
    reader.Seek(380);
    appearance.values[17] = reader.I32();
    const float strength = reader.F32();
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
    if (player != nullptr && HorizontalDistanceFrom(*player, position) > CharacterRange)
        return false;

    const int32_t index = AddCreature(id);
    if (index < 0)
        return false;
    characterRequests.erase(std::remove_if(characterRequests.begin(), characterRequests.end(),
                                           [id](const std::pair<uint32_t, uint32_t>& r) { return r.first == id; }),
                            characterRequests.end());
    YorvuCreature& character = *characters[static_cast<size_t>(index)];
    if (position.y <= 0.0f)
        position.y = GetHeightLocked(position);

    character.setUp = 1;
    character.id = id;
    character.classId = classId;
    character.modelName = modelName;
    character.name = name;
    character.displayName = displayName;
    character.position = position;
    character.previousPosition = position;
    // The box stands on the creature's origin, scaled by the spawn's scale;
    // the creature's collision radii follow it.
    SetBoxExtents(character.box, halfExtents, true);
    character.box.Scale(scale);
    character.radiusX = halfExtents.x * scale;
    character.radiusZ = halfExtents.z * scale;
    character.petOwnerName = petOwnerName;

    // The height is the scale in whole centimetres; the scale follows it
    // (SetAppearance), then the body shape and the skin.
    appearance.values[AppearanceHeight] = static_cast<int32_t>(StoredF(scale * 100.0f));
    character.strength = strength;
    character.reach = reach;
    character.kind = kind;
    character.mountId = mountId;
    character.mountKind = mountKind;
    character.riderId = riderId;
    character.SetAppearance(appearance);
    character.UpdateBodyShape();
    character.ApplySkinColor();
    character.wantedAnimation = 0;
    character.playingAnimation = 0;
    character.playingAnimationKey = 0;

    // Without a model the character stays in the list, never drawn or
    // moved. The loader gives humans (and class id 0) their eyes, head,
    // hair and beard, so it sees the creature class.
    character.creatureClass = creatureClass;
    character.modelLoaded = characterModelLoader == nullptr || characterModelLoader(*this, character);
    if (!character.modelLoaded)
        return false;
    if (character.model != nullptr)
        character.upright = character.model->placementFlag != 0 ? 1 : 0;
    ApplyGroundPitch(character);
    character.ComputeWorldBounds();
    character.classId = classId;
    character.kind = kind;
    character.hidden = hidden;
    character.groupId = tribeId;
    character.groupName = tribeName;
    character.groupTitle = tribeTitle;

    // Towed object hand-over: a new mount of the player takes the player's
    // towed object; otherwise riders of the new character hand theirs over.
    if (player != nullptr && player->mountId == id) {
        HandOverTowedObject(*player, character);
        player->towing = HoldsTowedObject(*player);
    } else {
        for (YorvuCreature* rider : characters) {
            if (rider->setUp == 0 || rider == &character || rider->mountId != id)
                continue;
            HandOverTowedObject(*rider, character);
        }
    }
    PlaceInCharacterTrees(index, character);
    snapshotQueue.SetEntityKey(id, index);
    return true;
}

bool YorvuWorld::RemoveCharacter(uint32_t id)
{
    auto remove = [this, id] {
        snapshotQueue.RemoveEntity(id);
        if (characterServices != nullptr)
            characterServices->CloseContainerPanels(id);
        int32_t index = -1;
        YorvuCreature* character = GetCharacterById(id, &index);
        if (character == nullptr)
            return false;
        if (characterServices != nullptr)
            characterServices->ClearSelections(*character);
        character->Reset();
        RemoveFromCharacterTrees(index);
        return true;
    };
    // The frame/input lock after the engine lock of the callers; the queue's
    // lock and the world's locks after it.
    if (frameInputLock == nullptr)
        return remove();
    YScopedLock hold(*frameInputLock);
    return remove();
}

bool YorvuWorld::ServerCharacterSnapshot(const uint8_t* message, uint32_t size)
{
    YMovementSnapshot snapshot;
    if (message == nullptr || size < 12 + SnapshotRecordSize || player == nullptr ||
        !ReadSnapshotRecord(message + 12, size - 12, snapshot))
        return false;
    if (HorizontalDistanceFrom(*player, snapshot.position) > CharacterRange)
        return false;
    return QueueCharacterSnapshot(snapshot);
}

bool YorvuWorld::ServerCharacterMove(const uint8_t* record, uint32_t size)
{
    YMovementSnapshot snapshot;
    if (record == nullptr || player == nullptr || !ReadSnapshotRecord(record, size, snapshot))
        return false;
    if (HorizontalDistanceFrom(*player, snapshot.position) > CharacterRange) {
        if (GetCharacterById(snapshot.id) != nullptr)
            RemoveCharacter(snapshot.id);
        return false;
    }
    return QueueCharacterSnapshot(snapshot);
}

bool YorvuWorld::QueueCharacterSnapshot(const YMovementSnapshot& snapshot)
{
    YorvuCreature* character = GetCharacterById(snapshot.id);
    if (character == nullptr) {
        // Asked once per id: a batch of snapshots at the snapshot rate would
        // otherwise send a request for every record.
        const uint32_t now = SnapshotTime();
        auto asked = std::find_if(characterRequests.begin(), characterRequests.end(),
                                  [&](const std::pair<uint32_t, uint32_t>& r) { return r.first == snapshot.id; });
        if (asked != characterRequests.end() && now - asked->second < CharacterRequestRetryMs)
            return false;
        if (!SendRequest(BuildCharacterIdRequest(CharacterDataRequestId, snapshot.id).data()))
            return false;
        if (asked != characterRequests.end())
            asked->second = now;
        else
            characterRequests.emplace_back(snapshot.id, now);
        return false;
    }
    character->riderId = snapshot.extraWord;
    character->snapshotReceived = 1;
    snapshotQueue.PushSnapshot(snapshot, *this);
    return true;
}
