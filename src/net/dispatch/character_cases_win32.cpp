// The dispatcher's cases for the world's characters and creatures. The
// dispatcher has checked each message against its row's length and holds
// the row's lock; every case needs a world.
#include "net/dispatch/engine_cases.h"

#include "core/engine.h"
#include "entities/player.h"
#include "net/message_fields.h"
#include "net/socket.h"
#include "world/world.h"

#include <cstring>

namespace {

using Fields = YMessageFields;

// False while there is no player, so callers then treat the id as somebody else's.
bool IsLocalPlayer(const YorvuEngine& engine, uint32_t id)
{
    return engine.player != nullptr && engine.player->id == id;
}

// The handler is a template argument, so each instantiation is a plain function with the table's
// signature that passes the bytes on unparsed. The handler's bool is dropped, and without a world
// the message is ignored.
template <bool (YorvuWorld::*Handler)(const uint8_t*, uint32_t)>
void WholeMessage(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    if (engine.world != nullptr)
        (engine.world->*Handler)(message, size);
}

// Serves messages from which only the id at +12 is read. The rows using it, 140 and 159, demand 16
// bytes, which covers that field.
template <bool (YorvuWorld::*Handler)(uint32_t)>
void ById(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    if (engine.world != nullptr)
        (engine.world->*Handler)(Fields(message, size).U(12));
}

void CharacterName(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    if (engine.world != nullptr)
        engine.world->ServerCharacterName(f.U(12), f.Short(16, 64));
}

void CharacterHit(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    if (engine.world != nullptr)
        engine.world->ServerCharacterHit(f.U(12), f.I(16));
}

void RemoveCharacter(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    if (engine.world != nullptr)
        engine.world->RemoveCharacter(Fields(message, size).U(12));
}

// Id 105: a character's snapshot is kept only for the sectors around the
// player's; farther away the character is removed.
void CharacterSnapshot(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    // The player is needed as well as the world, since the sector test below reads its position. A
    // snapshot that comes too early is dropped without removing anything.
    if (engine.world == nullptr || !engine.clientState.IsWorldReady() || engine.player == nullptr)
        return;
    const Fields f(message, size);
    // The sector at +16 decides, and the id at +12 names whom to remove; the row's 20 bytes cover
    // both.
    if (AreSectorsAdjacent(f.U(16), static_cast<uint32_t>(engine.player->position.sector)))
        engine.world->ServerCharacterSnapshot(message, size);
    else
        engine.world->RemoveCharacter(f.U(12));
}

// Id 106: the count's records in order; the router has checked that the
// message holds them all, and a record cut short is not read.
void CharacterMoves(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    if (engine.world == nullptr)
        return;
    const Fields f(message, size);
    const uint32_t count = f.H(12);
    const uint32_t record = YorvuWorld::SnapshotRecordSize;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = 16 + static_cast<size_t>(record) * i;
        // Records start at +16 and lie back to back, so once one is short the later ones cannot
        // fit either and the loop ends.
        if (f.Left(at) < record)
            break;
        engine.world->ServerCharacterMove(f.Data(at), record);
    }
}

void StartAction(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    // The arguments are not in wire order: the fields at +16 and +20 go first, then the one at
    // +12. All three are read as integers, so a swap would still compile.
    if (engine.world != nullptr)
        engine.world->StartAction(f.I(16), f.I(20), f.I(12), f.F(24));
}

// Id 113: only the local player's; code 2 asks its update to end the action.
void InterruptAction(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    if (engine.world == nullptr || !IsLocalPlayer(engine, f.U(12)))
        return;
    // Code 2 only raises a flag on the player; other codes interrupt through the world at once.
    if (f.I(16) == 2)
        engine.player->endAction = 1;
    else
        engine.world->InterruptAction();
}

void StartAnimationCase(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    if (engine.world == nullptr || engine.world->player == nullptr)
        return;
    // The field at +48 goes in before those at +40 and +44. It is also the furthest one read, so
    // the row asks for 48 + 4 = 52 bytes.
    engine.world->ServerCharacterAnimation(f.U(12), f.I(16), f.I(20), f.B(24), f.F(28), f.F(32), f.F(36),
                                           f.I(48), f.I(40), f.I(44));
}

void StopAnimation(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    if (engine.world != nullptr)
        engine.world->StopCharacterAnimation(f.U(12), f.I(16));
}

void CharacterDied(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    if (engine.world != nullptr)
        engine.world->ServerCharacterDied(f.U(12), f.F(16), f.F(20));
}

// Id 156: the table at +20 (1536 bytes, the row's length guarantees them).
void Conditions(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    if (engine.world != nullptr && f.Left(20) >= sizeof(ConditionTable)) {
        // Copying into a local table avoids reading it through a pointer into the message, which
        // need not be aligned for it.
        ConditionTable table;
        std::memcpy(&table, f.Data(20), sizeof(table));
        engine.world->ServerCharacterConditions(f.U(12), table);
    }
    // The refresh follows the update, and it runs for whichever character the table belongs to,
    // even when there is no world to store it.
    if (engine.clientState.worldReady.load())
        engine.RefreshBuffsPanel();
}

void CharacterMount(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    if (engine.world != nullptr)
        engine.world->ServerCharacterMount(f.U(12), f.U(16), f.I(20));
}

void CharacterHidden(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    if (engine.world != nullptr)
        engine.world->ServerCharacterHidden(f.U(12), f.B(16));
}

// Id 210: skipped for the local player when the "own" byte is set; no
// request goes back.
void StopLoops(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    // The byte at +21 is the last field read, hence the row's 22 bytes. For another character it
    // has no effect.
    if (engine.world == nullptr || (IsLocalPlayer(engine, f.U(12)) && f.B(21) != 0))
        return;
    engine.world->StopCharacterLoops(f.U(12), false, f.B(20), 0);
}

void PlayAnimation(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    // Only the id and the animation come from the message; the remaining arguments are fixed here,
    // unlike id 134, which takes its own from the wire.
    if (engine.world != nullptr)
        engine.world->PlayCharacterAnimationEx(f.U(12), f.I(16), false, 0, false, 1.0f, 0.1f, 0.1f, 0);
}

// Id 211: the character's held loops let go and its effects ended.
void ReleaseLoops(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const uint32_t id = Fields(message, size).U(12);
    if (engine.world == nullptr)
        return;
    engine.world->ServerReleaseLoops(id);
    engine.world->ClearCharacterEffects(id);
}

} // namespace

// Binds ids to the functions above. Each id here also has an engine-lock row in
// dispatch_table.cpp, whose length covers the fixed fields its case reads, so a new offset in a
// case may need a longer row. The functions take no lock themselves.
void AddCharacterCases(YEngineCaseTable& cases)
{
    cases[13] = CharacterName;
    cases[56] = WholeMessage<&YorvuWorld::ServerCreatureStatus>;
    cases[57] = WholeMessage<&YorvuWorld::ServerPetOwner>;
    cases[58] = WholeMessage<&YorvuWorld::ServerDisplayName>;
    cases[60] = WholeMessage<&YorvuWorld::ServerCharacterGauges>;
    cases[101] = CharacterHit;
    cases[102] = WholeMessage<&YorvuWorld::ServerCharacterSpawn>;
    cases[104] = RemoveCharacter;
    cases[105] = CharacterSnapshot;
    cases[106] = CharacterMoves;
    cases[110] = WholeMessage<&YorvuWorld::ServerCharacterTribe>;
    cases[112] = StartAction;
    cases[113] = InterruptAction;
    cases[134] = StartAnimationCase;
    cases[135] = StopAnimation;
    cases[139] = CharacterDied;
    cases[140] = ById<&YorvuWorld::ServerCharacterRestored>;
    cases[156] = Conditions;
    cases[159] = ById<&YorvuWorld::ServerCharacterRevive>;
    cases[164] = CharacterMount;
    cases[209] = CharacterHidden;
    cases[210] = StopLoops;
    cases[211] = ReleaseLoops;
    cases[219] = PlayAnimation;
}
