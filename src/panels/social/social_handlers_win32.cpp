// Tribe, town, social and quest windows reached from server messages.
// Not built yet: each handler does nothing, but message 62 keeps the
// player's social lists and rebuilds the party window (panels/hud/social/).
#include "core/engine.h"
#include "entities/player.h"
#include "entities/player/social_list_message.h"

void YorvuEngine::ServerConfirmOffer(const uint8_t*, uint32_t) {}
void YorvuEngine::ServerConfirmRequest(int32_t, const YTextShort&, int32_t) {}
// Message 62, under the engine lock: the list change, then the party window
// for the party's kind. The social, tribe and town windows are not built.
void YorvuEngine::ServerPartyUpdate(const uint8_t* message, uint32_t size)
{
    SocialListChange change;
    if (player == nullptr || !ReadSocialListChange(message, size, change))
        return;
    ApplySocialListChange(*player, change);
    if (change.kind == YorvuPlayer::PartyListType)
        RefreshPartyPanel();
}
void YorvuEngine::ServerTownListUpdate(const uint8_t*, uint32_t) {}
void YorvuEngine::ServerTribeListUpdate(const uint8_t*, uint32_t) {}
void YorvuEngine::ServerPermissions(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void YorvuEngine::ServerLocks(int32_t, int32_t, int32_t) {}
void YorvuEngine::ServerTownListEntry(const uint8_t*, uint32_t) {}
void YorvuEngine::ServerTribeMembers(const uint8_t*, uint32_t) {}
void YorvuEngine::ServerTribeNameAccepted() {}
void YorvuEngine::ServerTribeInfo(const uint8_t*, uint32_t) {}
void YorvuEngine::ServerRankEdit(const uint8_t*, uint32_t) {}
void YorvuEngine::ServerQuestBoardOpen(const uint8_t*, uint32_t) {}
void YorvuEngine::ServerQuestView(const uint8_t*, uint32_t) {}
void YorvuEngine::ServerTribeQuestView(const uint8_t*, uint32_t) {}
void YorvuEngine::ServerTribeQuestListEntry(const uint8_t*, uint32_t) {}
void YorvuEngine::ServerQuestListEntry(const uint8_t*, uint32_t) {}
void YorvuEngine::ServerQuestGoalItem(int32_t, const YTextShort&, int32_t, int32_t) {}
void YorvuEngine::ServerWelcomeStationInfo(const uint8_t*, uint32_t) {}
bool YorvuEngine::UpdateTownPanel() { return false; }
bool YorvuEngine::UpdateTownRankSelect() { return false; }
void YorvuEngine::RefreshSocialPanel(int32_t) {}
// The tribe, town, permits and locks windows' tabs are not built yet.
bool YorvuEngine::SelectTribeTab(int32_t) { return false; }
bool YorvuEngine::SelectTownTab(int32_t) { return false; }
// The town window's pages are not built yet.
bool YorvuEngine::TurnTownPage(int32_t, int32_t) { return false; }
bool YorvuEngine::ShowPermitsRankPicker(int32_t) { return false; }
bool YorvuEngine::ShowLocksRankPicker(int32_t) { return false; }
