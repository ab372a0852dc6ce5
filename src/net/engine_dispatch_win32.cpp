/*
 * Hands a server message to the engine or the world by its id. DispatchToEngine reads the id,
 * finds the handler in a table built on first use and calls it; the handler reads fields at fixed
 * offsets or passes the raw bytes on. No lock is taken here, and an id without a row is ignored.
 */
#include "net/engine_dispatch.h"

#include "core/byte_reader.h"
#include "core/engine.h"
#include "entities/player.h"
#include "net/receive_routes.h"
#include "net/socket.h"
#include "world/world.h"

#include <array>

namespace {

using Case = void (*)(YorvuEngine& engine, const uint8_t* message, uint32_t size);

// Takes 28 bytes from the reader's current place. Each read moves the reader on, so the order of
// the fields must stay; the caller checks Ok afterwards.
YPosition ReadPosition(ByteReader& reader)
{
    YPosition position;
    position.sector = reader.I32();
    position.x = reader.F32();
    position.y = reader.F32();
    position.z = reader.F32();
    position.pitch = reader.F32();
    position.yaw = reader.F32();
    position.roll = reader.F32();
    return position;
}

uint32_t U32At(const uint8_t* message, uint32_t size, size_t offset)
{
    ByteReader reader(message, size);
    reader.Seek(offset);
    return reader.U32();
}

// Id 16: the local player's record. Releases the character-select players
// first; the shared character models stay with the world.
void EnterGame(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    // Runs before the player and length checks, so the slots are emptied even when the rest is
    // skipped. Nulling them keeps a repeated id 16 from deleting twice.
    for (YorvuPlayer*& slot : engine.selectSlots) {
        delete slot;
        slot = nullptr;
    }
    YorvuPlayer* player = engine.player;
    if (player == nullptr) {
        return;
    }
    ByteReader reader(message, size);
    reader.Seek(16);
    reader.Text(player->name, 32);
    reader.Seek(4464);
    YPosition position;
    position.sector = reader.I32();
    position.x = reader.F32();
    position.y = reader.F32();
    position.z = reader.F32();
    position.pitch = reader.F32();
    position.yaw = reader.F32();
    position.roll = reader.F32();
    const float scale = reader.F32();
    // Position and scale take 32 bytes from 4464, so a message under 4496 bytes changes neither.
    if (!reader.Ok()) {
        return;
    }
    player->position = position;
    player->previousPosition = position;
    player->yaw = position.yaw;
    player->scale = scale;
}

// Id 29: the player id is at +12, the position at +16 to +43 and the time at +48 and +52, so 56
// bytes are needed.
void EnterWorld(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    ByteReader reader(message, size);
    reader.Seek(12);
    const uint32_t playerId = reader.U32();
    const YPosition position = ReadPosition(reader);
    reader.Seek(48);
    const uint32_t timeLow = reader.U32();
    const uint32_t timeHigh = reader.U32();
    if (reader.Ok()) {
        engine.ServerEnterWorld(playerId, position, timeLow, timeHigh);
    }
}

void WorldReady(YorvuEngine& engine, const uint8_t*, uint32_t) { engine.ServerWorldReady(); }

void ZoneLoad(YorvuEngine& engine, const uint8_t* message, uint32_t size) { engine.ServerZoneLoad(message, size); }

void Relocate(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    // Before the world is ready the message is dropped, not kept for later.
    if (engine.world != nullptr && engine.clientState.IsWorldReady()) {
        engine.ServerRelocate(message, size);
    }
}

// Ids 38 to 43: the world reads and checks the message itself.
void TerrainEdit(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    if (engine.world != nullptr) {
        engine.world->HandleTerrainEditMessage(message, size);
    }
}

void RemoveCharacter(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    if (engine.world != nullptr) {
        engine.world->RemoveCharacter(U32At(message, size, 12));
    }
}

// Id 105: a character's snapshot is kept only for the sectors around the
// player's; farther away the character is removed.
void CharacterSnapshot(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    if (engine.world == nullptr || !engine.clientState.IsWorldReady() || engine.player == nullptr) {
        return;
    }
    const uint32_t sector = U32At(message, size, 16);
    if (!AreSectorsAdjacent(sector, static_cast<uint32_t>(engine.player->position.sector))) {
        engine.world->RemoveCharacter(U32At(message, size, 12));
    }
}

using CaseTable = std::array<Case, MaxMessageId + 1>;

// The cases built so far; the rows of dispatch_table.cpp name the handler
// every other id reaches.
CaseTable BuildCases()
{
    // The empty braces null every entry, so DispatchToEngine can tell ids without a handler.
    CaseTable cases{};
    cases[16] = EnterGame;
    cases[29] = EnterWorld;
    cases[31] = WorldReady;
    cases[32] = ZoneLoad;
    cases[137] = Relocate;
    for (uint16_t id : {38, 39, 40, 42, 43}) {
        cases[id] = TerrainEdit;
    }
    cases[104] = RemoveCharacter;
    cases[105] = CharacterSnapshot;
    return cases;
}

}  // namespace

void DispatchToEngine(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    // These ids are routed to several threads; a static local is initialised once even if two
    // arrive together.
    static const CaseTable cases = BuildCases();
    ByteReader reader(message, size);
    const uint16_t id = reader.U16();
    // The bound comes before the lookup: 220 is the last index, and 221 would read past the table.
    if (reader.Ok() && id <= MaxMessageId && cases[id] != nullptr) {
        cases[id](engine, message, size);
    }
}
