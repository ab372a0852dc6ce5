// The steps the felling and terraforming tests of the running client share:
// the peer's opening, the player set down on the ground, the forest asked
// for a tree, a button right-clicked.
#pragma once

#include "actions/key_commands/key_commands_fixture.h"
#include "actions/key_commands/picture_steps.h"

#include "sample_server/sample_content.h"
#include "world/sectors/sector.h"

namespace felling_client {

// The peer's script opening: the login and the second connection, every
// message but the followed ones passed over.
inline ScriptedServerPeer& Opening(ScriptedServerPeer& peer, std::initializer_list<uint16_t> followed)
{
    peer.Expect(6).Send(LoginReply(0)).Accept(2);
    for (uint16_t id = 1; id < 256; ++id) {
        if (std::find(followed.begin(), followed.end(), id) == followed.end())
            peer.Ignore(id);
    }
    return peer.Timeout(HangGuardMs);
}

inline uint32_t U32At(const MessageBytes& m, size_t at)
{
    uint32_t v = 0;
    if (m.size() >= at + 4)
        std::memcpy(&v, m.data() + at, 4);
    return v;
}

inline size_t ReceivedCount(ScriptedServerPeer& peer, uint16_t id)
{
    size_t n = 0;
    for (const PeerMessage& m : peer.Received())
        n += m.Id() == id ? 1 : 0;
    return n;
}

// Request 111 with its flag, action and value.
inline ScriptedServerPeer::Predicate Is111(uint8_t flag, uint32_t action, uint32_t value)
{
    return [=](const MessageBytes& m) {
        return m.size() == 28 && m[12] == flag && U32At(m, 16) == action && U32At(m, 20) == value;
    };
}

// The player stands at the place on the ground, facing yaw, nothing pending.
inline void StandAt(int32_t sector, float x, float z, float yaw)
{
    YorvuEngine& e = Engine();
    YScopedLock hold(e.engineLock);
    YorvuPlayer& p = *e.player;
    p.actionRecord.Clear();
    p.busy = 0;
    p.position.sector = sector;
    p.position.x = x;
    p.position.z = z;
    p.position.yaw = yaw;
    p.position.y = e.world->GetGroundHeight(p.position);
}

// Whether a tree of the sector stands within 0.5 of the cell.
inline bool TreeStandsAt(int32_t sector, int32_t cellX, int32_t cellZ)
{
    YorvuEngine& e = Engine();
    YScopedLock hold(e.engineLock);
    bool found = false;
    YPosition at;
    at.sector = sector;
    at.x = static_cast<float>(cellX);
    at.z = static_cast<float>(cellZ);
    e.world->ForEachGridSector([&](YorvuSector& s, int32_t) {
        if (s.sectorIndex == sector)
            found = s.FindTreeWithin(at, 0.5f) != -1;
        return !found;
    });
    return found;
}

inline float CentreX(const DXRect& r) { return (r.left + r.right) / 2.0f; }
inline float CentreY(const DXRect& r) { return (r.top + r.bottom) / 2.0f; }

// A right click on the piece: its use command runs on the release.
inline void RightClick(ScriptedMouse& mouse, const DXRect& hit, const std::function<void()>& frame)
{
    mouse.cursorX = static_cast<int32_t>(CentreX(hit));
    mouse.cursorY = static_cast<int32_t>(CentreY(hit));
    frame();
    frame();
    mouse.Press(MouseOffsetButton1);
    frame();
    mouse.Release(MouseOffsetButton1);
    frame();
}

} // namespace felling_client
