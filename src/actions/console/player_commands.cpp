// A player's "/" lines: "/unstuck", "/ignore", "/unignore", "/invite" and
// "/tinvite".
#include "actions/console/console_output.h"
#include "actions/console/console_requests.h"
#include "core/client_state.h"
#include "core/game_options.h"
#include "core/text.h"
#include "entities/player.h"
#include "world/collision/object_collision.h"
#include "world/world.h"

#include <cmath>

namespace {

// Distance of the jump, in the same units as the position's x and z.
constexpr float UnstuckDistance = 5.0f;
constexpr float UnstuckCooldownSeconds = 180.0f;
constexpr float UnstuckRadius = 0.5f;
constexpr uint8_t WastelandSurface = 120;
constexpr uint32_t InviteSubCode = 31;
constexpr uint32_t TribeInviteSubCode = 28;

// Whether a tree-kind object lies on the flattened path from the player to
// the destination, sector by sector in slot order.
bool ObjectsInTheWay(YorvuWorld& world, const YPosition& from, const YPosition& to)
{
    // Carries the result out of the callback, which answers false at the first hit and true to go
    // on to the next sector.
    bool blocked = false;
    world.ForEachGridSector([&](YorvuSector& sector, int32_t slot) {
        // Fresh copies for each sector, since rebasing rewrites them into that sector's
        // coordinates, where its objects can be compared. Height is set to 0, so only the ground
        // plan of the path counts.
        YPosition start = from;
        YPosition end = to;
        start.Rebase(sector.sectorIndex);
        end.Rebase(sector.sectorIndex);
        const YSegment segment(YVector3(start.x, 0.0f, start.z), YVector3(end.x, 0.0f, end.z));
        const YSectorObjects& objects = world.slotObjects[slot];
        for (const YObjectTable* table : {&objects.sectorObjects, &objects.itemObjects}) {
            YVector3 centre, contact, normal;
            // The path is swept with a radius of 0.5, so an object slightly beside the line blocks
            // it too. Only the yes or no is used, not the contact data.
            if (FindNearestTreeSweep(segment, *table, UnstuckRadius, world.collisionGeometry, centre, contact,
                                     normal)) {
                blocked = true;
                return false;
            }
        }
        return true;
    });
    return blocked;
}

// Moves the player 5 units the way it faces: at yaw 0, z 10 becomes z 15. Every refusal returns
// before the position or the cooldown is touched, so a failed try costs no waiting time.
void Unstuck(YorvuWorld& world)
{
    YorvuPlayer* player = world.player;
    if (player == nullptr)
        return;
    // A game master skips the wait, but a successful jump still sets the cooldown.
    const bool gameMaster = world.options != nullptr && world.options->gmMode;
    if (!gameMaster && player->unstuckCooldown > 0.0f) {
        YTextLong text("You must wait ");
        text.AppendFloat2(player->unstuckCooldown);
        text.Append(" seconds to use this command again.");
        PrintConsoleLine(world, text);
        return;
    }
    YPosition destination = player->position;
    destination.x += UnstuckDistance * std::sin(player->position.yaw);
    destination.z += UnstuckDistance * std::cos(player->position.yaw);
    NormalizePosition(destination.sector, destination.x, destination.z);
    YPosition probe = destination;
    uint8_t surface = 0;
    // Called for the surface it reports; the height is dropped. A wasteland destination is refused
    // without a message.
    world.GetTerrainHeight(probe, &surface);
    if (surface == WastelandSurface)
        return;
    if (ObjectsInTheWay(world, player->position, destination)) {
        ShowConsoleAlert(world, "There are objects in the way.");
        return;
    }
    // The sector must change together with x and z, which are relative to it. The yaw stays.
    player->position.sector = destination.sector;
    player->position.x = destination.x;
    player->position.z = destination.z;
    player->unstuckCooldown = UnstuckCooldownSeconds;
}

bool EnteredWorld(const YorvuWorld& world)
{
    // Without a client state the player counts as not yet in the world.
    return world.clientState != nullptr && world.clientState->HasEnteredWorld();
}

} // namespace

// The result tells whether the line was handled, not whether it worked: "/ignore" without a name
// sends nothing yet returns true.
bool YorvuWorld::RunPlayerCommand(const YTextLong& line)
{
    YTextLong word = line;
    YTextLong rest;
    line.Split(' ', word, rest);
    word.ToLower();
    if (TextEqualsNoCase(word, "/unstuck")) {
        Unstuck(*this);
        return true;
    }
    const bool ignore = TextEqualsNoCase(word, "/ignore");
    if (ignore || TextEqualsNoCase(word, "/unignore")) {
        if (EnteredWorld(*this) && !rest.IsEmpty()) {
            const IgnoreRequest request = MakeIgnoreRequest(rest.c_str(), ignore);
            SendConsoleRequest(*this, &request);
        }
        return true;
    }
    const bool invite = TextEqualsNoCase(word, "/invite");
    if (invite || TextEqualsNoCase(word, "/tinvite")) {
        // Unlike the words above, an invite without a connection returns false, as an unknown word
        // does.
        if (!ConsoleConnected(*this))
            return false;
        if (!EnteredWorld(*this) || rest.IsEmpty())
            return true;
        const SocialRequest request = MakeSocialInvite(invite ? InviteSubCode : TribeInviteSubCode, rest.c_str());
        SendConsoleRequest(*this, &request);
        return true;
    }
    return false;
}
