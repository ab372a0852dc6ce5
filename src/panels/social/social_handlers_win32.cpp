// Tribe, town, social and quest windows reached from server messages.
// Not built yet: each handler does nothing.
#include "core/engine.h"

void YorvuEngine::ServerConfirmOffer(const uint8_t*, uint32_t) {}
void YorvuEngine::ServerConfirmRequest(int32_t, const YTextShort&, int32_t) {}
void YorvuEngine::ServerPartyUpdate(const uint8_t*, uint32_t) {}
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
