// What the sample player may not ask: game-master commands and spawns (the
// player has no rights), ignore lists and invitations (the server keeps no
// social lists); and what is only noted: attacks, thrown objects' ends,
// crafting and construction steps. None is answered.
#include "sample_server/server_session.h"

#include "sample_server/message_names.h"
#include "sample_server/request_fields.h"

#include "actions/console/console_requests.h"
#include "actions/timed/combat/combat_requests.h"
#include "actions/timed/crafting/crafting_requests.h"

namespace {

constexpr size_t MaxThrownNoted = 256;

}  // namespace

void ServerSession::Refuse(const MessageBytes& m, std::vector<MessageBytes>&)
{
    const uint16_t id = MessageId(m);
    std::string what = RequestName(id);
    GMRequest gm;
    IgnoreRequest ignore;
    SocialRequest social;
    if (id == GmRequestId && ReadRecord(m, gm))
        what += " " + std::to_string(gm.code);
    else if (id == IgnoreRequestId && ReadRecord(m, ignore))
        what += " of \"" + Field(ignore.name, sizeof ignore.name) + "\"";
    else if (id == SocialRequestId && ReadRecord(m, social))
        what += " " + std::to_string(social.subCode) + " of \"" + Field(social.text2, sizeof social.text2) + "\"";
    const bool rights = id == GmRequestId || id == SpawnRequestId;
    Note("refused: " + what + (rights ? ", the sample player has no game-master rights"
                                      : ", the sample server keeps no social lists"));
}

void ServerSession::Accept(const MessageBytes& m, std::vector<MessageBytes>&)
{
    const uint16_t id = MessageId(m);
    AttackRequest attack;
    ThrownDoneRequest thrown;
    ConstructRequest construct;
    CraftStepRequest craft;
    if (id == AttackRequestId && ReadRecord(m, attack)) {
        Note("accepted: attack on " + std::to_string(attack.targetId) + " with hand " + std::to_string(attack.hand));
    } else if (id == ThrownDoneRequestId && ReadRecord(m, thrown)) {
        // The client repeats it every frame until the object goes: noted once.
        if (m_thrownDone.size() >= MaxThrownNoted)
            m_thrownDone.clear();
        if (m_thrownDone.insert(thrown.objectId).second)
            Note("accepted: thrown object " + std::to_string(thrown.objectId) + " ended");
    } else if (id == ConstructRequestId && ReadRecord(m, construct)) {
        Note("accepted: construction step " + std::to_string(construct.subCode));
    } else if (id == CraftStepRequestId && ReadRecord(m, craft)) {
        Note("accepted: crafting step of scheme " + std::to_string(craft.schemeId));
    } else {
        Note(RequestName(id) + " too short: ignored");
    }
}
