// The server's state messages about the local player and the world's
// characters: names, tribe, gauges, creature status, pet owner, conditions,
// hits, mounts with the towed object, death, restoration, revival and the
// hidden flag. Text fields are read no further than their field.
#include "core/alert_list.h"
#include "core/byte_reader.h"
#include "core/client_state.h"
#include "data/game_data.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "world/character_requests.h"
#include "world/towed_object.h"
#include "world/world.h"

namespace {

constexpr int32_t HitAnimation = 5403;
// Starting value of the player's unstuckCooldown after a hit.
constexpr float CombatSeconds = 180.0f;
// The death animations 2621 to 2626 of the model's animation set.
constexpr int32_t FirstDeathAnimation = 2621;
constexpr int32_t LastDeathAnimation = 2626;
constexpr int32_t IdleAnimation = 1;
// Command key handed to SendPetOrder when the player dismounts.
constexpr int32_t PetOrderFollowKey = 100;

// A reader at the message's id field (+12); fails when the message is
// shorter than need bytes.
ByteReader MessageAt(const uint8_t* message, uint32_t size, uint32_t need)
{
    ByteReader reader(message, size);
    // A bad message only marks the reader as failed. Handlers read their fields into locals and
    // test Ok() before changing any state, so a short message leaves the character as it was.
    if (message == nullptr || size < need)
        reader.Fail();
    reader.Seek(12);
    return reader;
}

// The player is held apart from the character list, so handlers that serve both test this before
// searching the list. A null player matches no id.
bool IsPlayer(const YorvuPlayer* player, uint32_t id) { return player != nullptr && player->id == id; }

} // namespace

bool YorvuWorld::ServerCharacterName(uint32_t id, const YTextShort& name)
{
    // The player takes only the name; a listed character also gets it as display name, replacing
    // one set earlier.
    if (IsPlayer(player, id)) {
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

// 110: +12 id, +16 tribe id, +20 tribe name (32), +52 tribe title (16, the
// rest of the message).
bool YorvuWorld::ServerCharacterTribe(const uint8_t* message, uint32_t size)
{
    // The 68 bytes are the 12 before the id, two 4-byte ids and texts of 32 and 16.
    ByteReader reader = MessageAt(message, size, 68);
    const uint32_t id = reader.U32();
    const int32_t tribeId = reader.I32();
    YTextShort tribeName, tribeTitle;
    reader.Text(tribeName, 32);
    reader.Text(tribeTitle, 16);
    if (!reader.Ok())
        return false;
    YorvuCreature* character = IsPlayer(player, id) ? player : GetCharacterById(id);
    if (character == nullptr)
        return false;
    // Compared before the id is overwritten. Only a new tribe id of the player refreshes the
    // social window; a changed name or title under the same id does not.
    const bool changed = character->groupId != tribeId;
    character->groupId = tribeId;
    character->groupName = tribeName;
    character->groupTitle = tribeTitle;
    if (character == player && changed && characterServices != nullptr)
        characterServices->RefreshSocialPanel();
    return true;
}

// 60: +12 id, +16 eight {maximum, current} pairs, +80 gauge value, +84
// scale, +88 u16 age, +90 player flag, +91 display name (64).
bool YorvuWorld::ServerCharacterGauges(const uint8_t* message, uint32_t size)
{
    // The display name starts at 91 and takes 64 bytes, hence 155.
    ByteReader reader = MessageAt(message, size, 155);
    const uint32_t id = reader.U32();
    // Read into a local array first, because Ok() is known only after the last field.
    float gauges[8][2];
    for (auto& pair : gauges) {
        pair[0] = reader.F32();
        pair[1] = reader.F32();
    }
    const float gaugeValue = reader.F32();
    const float scale = reader.F32();
    const uint16_t age = reader.U16();
    const uint8_t playerFlag = reader.U8();
    YTextShort displayName;
    reader.Text(displayName, 64);
    if (!reader.Ok())
        return false;
    const bool isPlayer = IsPlayer(player, id);
    YorvuCreature* character = isPlayer ? player : GetCharacterById(id);
    if (character == nullptr)
        return false;
    for (int i = 0; i < 8; ++i) {
        character->gauges[i][0] = gauges[i][0];
        character->gauges[i][1] = gauges[i][1];
    }
    character->gaugeValue = gaugeValue;
    // The message has one layout for both cases, but age and flag are used for the player alone,
    // scale and display name for the others. An empty display name keeps the old one.
    if (isPlayer) {
        player->age = age;
        player->playerFlag = playerFlag;
    } else {
        character->scale = scale;
        if (!displayName.IsEmpty())
            character->displayName = displayName;
    }
    // The percentages derive from the stored values, so they are brought up to date after the last
    // of them is set.
    character->UpdateGaugePercents();
    return true;
}

// 56: +12 id, +16 health max, health, energy max, energy, nourishment max,
// nourishment, hydration max, hydration, attitude, scale (f32 each), +56 u16
// age, +58 display name (64), +124 pet order, +128 target id, +132 threat,
// +136 aggro, +140 a value shown with them, +144 distance.
bool YorvuWorld::ServerCreatureStatus(const uint8_t* message, uint32_t size)
{
    // The last field, the distance, starts at 144 and takes 4 bytes.
    ByteReader reader = MessageAt(message, size, 148);
    const uint32_t id = reader.U32();
    float values[10];
    for (float& value : values)
        value = reader.F32();
    const uint16_t age = reader.U16();
    YTextShort displayName;
    reader.Text(displayName, 64);
    // The name ends at 122, so this steps over two bytes to the pet order.
    reader.Seek(124);
    const int32_t petOrder = reader.I32();
    const int32_t targetId = reader.I32();
    const float threat = reader.F32();
    const float aggro = reader.F32();
    const int32_t statusValue = reader.I32();
    const float distance = reader.F32();
    // A failed reader and an unknown id end the same way. Only listed characters are searched, not
    // the player.
    YorvuCreature* character = reader.Ok() ? GetCharacterById(id) : nullptr;
    if (character == nullptr)
        return false;
    // In each pair index 0 is the maximum and index 1 the current value, the order in which the
    // message sends them.
    character->health[0] = values[0];
    character->health[1] = values[1];
    character->energy[0] = values[2];
    character->energy[1] = values[3];
    character->nourishment[0] = values[4];
    character->nourishment[1] = values[5];
    character->hydration[0] = values[6];
    character->hydration[1] = values[7];
    // The attitude is stored shifted by 50: a sent -50 becomes 0 and a sent 0 becomes 50.
    character->attitude = values[8] + 50.0f;
    character->scale = values[9];
    character->age = age;
    if (petOrder != character->petOrder) {
        // Stored inside the change test, so a status repeated with the same order does not send
        // the pet order again.
        character->petOrder = petOrder;
        // The player's active pet took another order than the player gave.
        if (player != nullptr && player->activePet.petId != 0 &&
            static_cast<uint32_t>(player->activePet.petId) == id && player->petOrder != petOrder) {
            // The order number is turned into its command key; key 0 means there is nothing to
            // send.
            const int32_t key = YorvuGameData::GetPetCommandKey(petOrder);
            if (key != 0 && characterServices != nullptr)
                characterServices->SendPetOrder(key);
        }
    }
    character->targetId = targetId;
    character->threat = threat;
    character->aggro = aggro;
    character->statusValue = statusValue;
    character->distance = distance;
    if (!displayName.IsEmpty())
        character->displayName = displayName;
    character->UpdateGaugePercents();
    return true;
}

// 57: +12 id, +16 owner id, +20 owner name (64).
bool YorvuWorld::ServerPetOwner(const uint8_t* message, uint32_t size)
{
    // The owner name starts at 20 and takes 64 bytes.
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
    // Called after the owner is stored, so a refreshed target frame can show the new one.
    if (characterServices != nullptr)
        characterServices->RefreshTargetFrame(id);
    return true;
}

// 58: +12 id, +16 display name (64), kept when empty.
bool YorvuWorld::ServerDisplayName(const uint8_t* message, uint32_t size)
{
    // The name starts at 16 and takes 64 bytes.
    ByteReader reader = MessageAt(message, size, 80);
    const uint32_t id = reader.U32();
    YTextShort displayName;
    reader.Text(displayName, 64);
    YorvuCreature* character = reader.Ok() ? GetCharacterById(id) : nullptr;
    if (character == nullptr)
        return false;
    // An empty name still counts as handled: the old name stays and the result is true.
    if (!displayName.IsEmpty())
        character->displayName = displayName;
    return true;
}

bool YorvuWorld::ServerCharacterConditions(uint32_t id, const ConditionTable& table)
{
    YorvuCreature* character = IsPlayer(player, id) ? player : GetCharacterById(id);
    if (character == nullptr)
        return false;
    // The table replaces the old one as a whole, so conditions missing from it are gone.
    character->conditions = table;
    return true;
}

bool YorvuWorld::ServerCharacterHit(uint32_t id, int32_t value)
{
    const bool isPlayer = IsPlayer(player, id);
    YorvuCreature* character = isPlayer ? player : GetCharacterById(id);
    if (character == nullptr)
        return false;
    // A value of 0 plays nothing and leaves the cooldown alone, yet the message counts as handled.
    // For other values only the player's cooldown restarts at 180 seconds.
    if (value != 0) {
        PlayCharacterAnimation(id, HitAnimation, 0);
        if (isPlayer)
            player->unstuckCooldown = CombatSeconds;
    }
    return true;
}

bool YorvuWorld::ServerCharacterMount(uint32_t riderId, uint32_t mountId, int32_t mountKind)
{
    // Only the player's own mount messages wait for its pet to wake: other
    // riders' mount state goes on.
    const bool isPlayer = IsPlayer(player, riderId);
    // Refused before any request goes out or any state changes, so rider, mount and towed object
    // stay as they were.
    if (isPlayer && player->activePet.petId != 0 && player->activePet.unconscious != 0) {
        if (alerts != nullptr)
            alerts->ShowAlert("This pet is unconscious.", 3000, false);
        return false;
    }

    // The rider whose towed object goes to the new mount (step after the
    // rider's own state). When the mount is not in the list the object stays
    // with the rider rather than being lost.
    YorvuCreature* giver = nullptr;
    // Tells whether the rider is known. The mount is still updated below when the rider is not.
    bool found = true;
    if (isPlayer) {
        SendAction82Request();
        // Mount id 0 means dismounting. When mounting, the player is only noted as giver here,
        // since the mount itself is looked up further down.
        if (mountId != 0) {
            player->mountId = mountId;
            player->mountKind = mountKind;
            giver = player;
        } else {
            // Remembered before it is cleared, because the old mount may hold the towed object
            // that now returns to the player.
            const uint32_t oldMount = player->mountId;
            player->mountId = 0;
            player->mountKind = 0;
            player->idleSwitch = 1;
            if (characterServices != nullptr)
                characterServices->SendPetOrder(PetOrderFollowKey);
            if (YorvuCreature* old = oldMount != 0 ? GetCharacterById(oldMount) : nullptr)
                HandOverTowedObject(*old, *player);
        }
        // On foot the player stands level again; while mounted the pitch is left alone.
        if (player->mountId == 0)
            player->position.pitch = 0.0f;
        player->playingAnimation = 0;
        player->playingAnimationKey = 0;
        if (characterServices != nullptr) {
            characterServices->RefreshPetControlPanel();
            characterServices->RefreshTargetFrame(mountId);
        }
    } else if (YorvuCreature* rider = GetCharacterById(riderId)) {
        // Other riders follow the same path as the player, without the requests, the window
        // refreshes and the towing flag.
        const uint32_t oldMount = rider->mountId;
        rider->mountId = mountId;
        rider->mountKind = mountKind;
        rider->playingAnimation = 0;
        rider->playingAnimationKey = 0;
        if (mountId != 0)
            giver = rider;
        else if (YorvuCreature* old = oldMount != 0 ? GetCharacterById(oldMount) : nullptr)
            HandOverTowedObject(*old, *rider);
    } else {
        found = false;
    }

    // Skipped on dismounting and when the mount is not listed yet. In the second case the giver
    // keeps the object, and ServerCharacterSpawn hands it over once the mount appears.
    if (YorvuCreature* mount = mountId != 0 ? GetCharacterById(mountId) : nullptr) {
        mount->riderId = riderId;
        mount->playingAnimation = 0;
        mount->playingAnimationKey = 0;
        // Runs after the rider's own fields are set, and only when someone has just mounted.
        if (giver != nullptr)
            HandOverTowedObject(*giver, *mount);
    }
    // Worked out last, as each of the hand-overs above can change what the player holds.
    if (isPlayer)
        player->towing = HoldsTowedObject(*player);
    return found;
}

bool YorvuWorld::ServerCharacterDied(uint32_t id, float deathTimer, float bodyTime)
{
    if (IsPlayer(player, id)) {
        player->unconscious = 1;
        player->deathTimer = deathTimer;
        player->bodyTime = bodyTime;
        // Only the current health drops to zero; the maximum stays, and the percentages are then
        // refreshed from the pair.
        player->health[1] = 0.0f;
        player->UpdateGaugePercents();
        // A marker from an earlier death is dropped.
        player->deathMarker.reset();
        // The towed object of the player's model stays where it stands.
        const YorvuCreature& body = *player;
        // Null without a model or without a towed object, and then no request is sent.
        const YObject* towed = body.model != nullptr ? TowedObjectPlace(*body.model) : nullptr;
        // The request carries the object's place in the world, angles included, rather than its
        // place on the model.
        if (towed != nullptr)
            SendRequest(BuildDetachRequest(towed->id, TowedObjectPlaceInWorld(*player, *towed)).data());
        return true;
    }
    YorvuCreature* character = GetCharacterById(id);
    if (character == nullptr)
        return false;
    character->deathTimer = deathTimer;
    character->bodyTime = bodyTime;
    character->unconscious = 1;
    character->health[1] = 0.0f;
    character->UpdateGaugePercents();
    // Before the world is entered the death is only recorded on the character, and the snapshot
    // queue is not told.
    if (clientState != nullptr && clientState->HasEnteredWorld())
        snapshotQueue.AddEntity(id);
    return true;
}

bool YorvuWorld::ServerCharacterRestored(uint32_t id)
{
    // Searches the character list only, so the player's own id is not handled here.
    YorvuCreature* character = GetCharacterById(id);
    if (character == nullptr)
        return false;
    // Health returns to its maximum, which has to happen before the percentages are updated.
    character->health[1] = character->health[0];
    character->unconscious = 0;
    character->deathTimer = 0.0f;
    character->bodyTime = 0.0f;
    character->UpdateGaugePercents();
    character->wantedAnimation = IdleAnimation;
    // With nothing marked as playing and each slot of the model stopped, no earlier animation goes
    // on over the idle one.
    character->playingAnimation = 0;
    if (Character* model = character->model.get()) {
        for (int32_t slot = 0; slot < CharacterSlotCount; ++slot)
            model->StopAnimationSlot(slot);
    }
    return true;
}

bool YorvuWorld::ServerCharacterRevive(uint32_t id)
{
    // Closed first, before the id is matched to the player or to a listed character.
    if (characterServices != nullptr)
        characterServices->CloseReviveWindow();
    if (IsPlayer(player, id)) {
        player->deathMarker.reset();
        // Revival clears the flags but, unlike ServerCharacterRestored, leaves health and the
        // timers as they are.
        player->unconscious = 0;
        player->fallen = 0;
        if (characterServices != nullptr)
            characterServices->RestoreOpenPanels();
        return true;
    }
    YorvuCreature* character = GetCharacterById(id);
    if (character == nullptr)
        return false;
    character->unconscious = 0;
    character->fallen = 0;
    // The death animations of the model's set.
    const int32_t set = character->model != nullptr ? character->model->animationSet * 10000 : 0;
    // Which death animation was played is not looked up, so the whole range is stopped.
    for (int32_t animation = FirstDeathAnimation; animation <= LastDeathAnimation; ++animation)
        StopCharacterAnimation(id, set + animation);
    character->playingAnimation = 0;
    character->playingAnimationKey = 0;
    return true;
}

bool YorvuWorld::ServerCharacterHidden(uint32_t id, uint8_t hidden)
{
    // The flag is stored as sent, for the player as well as for listed characters.
    YorvuCreature* character = IsPlayer(player, id) ? player : GetCharacterById(id);
    if (character == nullptr)
        return false;
    character->hidden = hidden;
    return true;
}
