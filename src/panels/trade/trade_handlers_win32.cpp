// Trade, vendor, pet and service windows reached from server messages.
// Not built yet: each handler does nothing.
#include "core/engine.h"

void YorvuEngine::ServerTradeBusy(const YTextShort&) {}
void YorvuEngine::ServerTradeDeclined(const YTextShort&, const YTextShort&) {}
void YorvuEngine::ServerTradeOpen(const YTextShort&, const YPosition&, int32_t) {}
void YorvuEngine::ServerTradeCancelled(const YTextShort&) {}
void YorvuEngine::ServerTradeItemAdd(int32_t, const uint8_t*, uint32_t) {}
void YorvuEngine::ServerTradeItemRemove(int32_t) {}
void YorvuEngine::ServerTradePartnerAccepted() {}
void YorvuEngine::ServerTradePartnerWithdrew() {}
void YorvuEngine::ServerTradeComplete() {}
void YorvuEngine::ServerVendorOpen(const uint8_t*, uint32_t) {}
void YorvuEngine::FillVendorSaleList() {}
void YorvuEngine::FillVendorHistoryList() {}
void YorvuEngine::FillVendorSearchList() {}
void YorvuEngine::NotifyVendorPurchase() {}
void YorvuEngine::NotifyVendorCollected() {}
void YorvuEngine::ServerVendorSearchItemCompact(const uint8_t*, uint32_t) {}
void YorvuEngine::ServerVendorSaleItemCompact(const uint8_t*, uint32_t) {}
void YorvuEngine::ServerVendorSaleItem(const uint8_t*, uint32_t) {}
void YorvuEngine::ServerVendorSearchItem(const uint8_t*, uint32_t) {}
void YorvuEngine::ServerVendorHistoryItem(const uint8_t*, uint32_t) {}
void YorvuEngine::ServerReviveLocations(const uint8_t*, uint32_t) {}
void YorvuEngine::ServerInfirmaryStatus(const uint8_t*, uint32_t) {}
void YorvuEngine::ServerStableOpen(const uint8_t*, uint32_t) {}
void YorvuEngine::RefreshPetsPanel() {}
void YorvuEngine::RefreshStablesPanel() {}
void YorvuEngine::UpdatePetControlPanel() {}
void YorvuEngine::UpdatePetsSelection() {}
void YorvuEngine::UpdatePetFeedPanel() {}
void YorvuEngine::UpdateStablesSelection() {}
bool YorvuEngine::UpdateVendorSelection() { return false; }
void YorvuEngine::SendPetOrder(int32_t) {}
void YorvuEngine::RefreshPetControlPanel() {}
void YorvuEngine::CloseReviveWindow() {}
// The vendor purchase amount window (input 37) is not built yet.
void YorvuEngine::SendVendorBuy() {}
// The pet, vendor and stable windows' tabs are not built yet.
bool YorvuEngine::SelectPetsTab(int32_t) { return false; }
bool YorvuEngine::SendVendorList(int32_t) { return false; }
bool YorvuEngine::SelectStablesTab(int32_t, const YTextShort&) { return false; }
