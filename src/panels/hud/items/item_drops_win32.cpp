// The drops out of the inventory, the carried containers, the bars, the
// loot and external containers and the construction site: the window under
// the release point is found, the windows involved are described to the
// drop rules (item_drop_rules.h), and their answer is carried out: refusals
// on the alert list, moves through SendItemMove, a tool onto the belt, or
// the target window's own operation. Nothing moves here: the windows change
// when the server's inventory and container messages come back. Main
// thread only, inside the frame step.
#include "core/engine.h"

#include "core/alert_list.h"
#include "entities/inventory/item_requests.h"
#include "entities/player.h"
#include "net/requests/confirm_requests.h"
#include "net/socket.h"
#include "panels/hud/items/container_layout.h"
#include "panels/hud/items/item_drag.h"
#include "panels/hud/items/item_drop_rules.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/button.h"
#include "ui/windows/panel.h"
#include "world/world.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int32_t DropRefusalMs = 3000;
constexpr int32_t DropInventoryWindowId = 26;
constexpr int32_t DropTradeWindowId = 34;
constexpr int32_t DropVendorListingWindowId = 90;
constexpr int32_t DropSiteWindowId = 54;
constexpr uint32_t DropTradeOfferSubCode = 17;

DXInterface* DropInterface(YorvuEngine& engine) { return engine.renderer != nullptr ? engine.renderer->ui : nullptr; }

YNetSocket* DropRequestSocket(YorvuEngine& engine) { return engine.world != nullptr ? engine.world->socket : nullptr; }

// The open windows under the point, front first: by layer, and within one
// layer in the interface's window order.
std::vector<DXPanel*> DropWindowsUnder(DXInterface& ui, float x, float y)
{
    std::vector<DXPanel*> hits;
    const int32_t count = static_cast<int32_t>(ui.panels.size());
    for (int32_t layer = 0; layer < count; ++layer) {
        for (DXPanel* window : ui.panels) {
            if (window->layer == layer && window->open != 0 && window->windowRect.Contains(x, y))
                hits.push_back(window);
        }
    }
    return hits;
}

// The window as the drop rules see it, with where the point lies in it.
std::unique_ptr<DropWindow> DropDescribe(const DXPanel& panel, float x, float y, float scale)
{
    auto view = std::make_unique<DropWindow>();
    view->id = panel.id;
    view->kind = panel.kind;
    view->boundId = panel.boundKey;
    view->name = panel.name.c_str();
    view->inFirstRect = panel.drawRect.Contains(x, y);
    view->slots.reserve(panel.iconSlots.size());
    for (size_t i = 0; i < panel.iconSlots.size(); ++i) {
        const DXButton& slot = *panel.iconSlots[i];
        DropSlot entry;
        entry.number = slot.slotNumbers[0];
        entry.disabled = slot.disabled != 0;
        entry.shown = slot.visible != 0;
        entry.item = slot.item;
        view->slots.push_back(entry);
        const bool under = slot.hitRect.Contains(x, y);
        if (under && view->anyHit < 0)
            view->anyHit = static_cast<int32_t>(i);
        if (under && slot.disabled == 0 && view->enabledHit < 0)
            view->enabledHit = static_cast<int32_t>(i);
    }
    if (panel.id == DropInventoryWindowId) {
        // The character picture: the background moved in on every side.
        const DXRect& r = panel.drawRect;
        const DXRect picture =
            MakeRect(r.top + 62.0f * scale, r.left + 126.0f * scale, r.bottom - 137.0f * scale, r.right - 185.0f * scale);
        view->inPicture = picture.Contains(x, y);
    }
    return view;
}

int32_t DropSlotIndex(const DXPanel& panel, const DXButton& slot)
{
    for (size_t i = 0; i < panel.iconSlots.size(); ++i) {
        if (panel.iconSlots[i] == &slot)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// One drop between two windows: their pictures (one picture when the drop
// stays in its window) and the player's.
struct DropSceneView {
    std::unique_ptr<DropWindow> from;
    std::unique_ptr<DropWindow> to;
    std::unique_ptr<DropWindow> inventory;
    DropSource source;
    DropPlayer player;

    const DropWindow& Target() const { return to != nullptr ? *to : *from; }
};

bool DropMakeScene(YorvuEngine& engine, DXButton& dragged, const DXPanel& target, float x, float y, DropSceneView& scene)
{
    DXInterface* ui = DropInterface(engine);
    DXPanel* origin = ui != nullptr ? ui->FindPanel(dragged.ownerId) : nullptr;
    if (origin == nullptr || engine.player == nullptr || !engine.player->HasItems())
        return false;
    const float s = engine.options.uiScale / 100.0f;
    scene.from = DropDescribe(*origin, x, y, s);
    if (&target != origin)
        scene.to = DropDescribe(target, x, y, s);
    scene.source.window = scene.from.get();
    scene.source.slot = DropSlotIndex(*origin, dragged);
    scene.source.amount = dragged.needCount;
    if (scene.source.slot < 0)
        return false;
    YPlayerItems& items = engine.player->Items();
    scene.player.id = static_cast<int32_t>(engine.player->id);
    scene.player.gender = engine.player->appearance.values[AppearanceGender] == 1 ? 1 : 0;
    scene.player.inventory = &items.inventory;
    scene.player.lootSourceId = items.lootContainerId;
    scene.player.siteContainerId = items.siteContainerId;
    if (origin->id == DropInventoryWindowId) {
        scene.player.inventoryWindow = scene.from.get();
    } else if (target.id == DropInventoryWindowId) {
        scene.player.inventoryWindow = scene.to.get();
    } else if (DXPanel* inventory = ui->FindPanel(DropInventoryWindowId)) {
        scene.inventory = DropDescribe(*inventory, x, y, s);
        scene.player.inventoryWindow = scene.inventory.get();
    }
    return true;
}

// The trade window takes an offer: request 92 with sub-code 17.
void DropSendTradeOffer(YorvuEngine& engine, const ItemRecord& item)
{
    if (engine.socket == nullptr || engine.player == nullptr)
        return;
    YMessage92 offer = MakeTradeAnswer(DropTradeOfferSubCode, engine.player->id, engine.player->name.c_str(),
                                       static_cast<uint32_t>(engine.tradePartnerId), engine.tradePartnerName.c_str());
    offer.itemId = static_cast<uint32_t>(item.itemId);
    offer.quantity = static_cast<uint32_t>(item.GetQuantity());
    engine.socket->Send(&offer);
}

} // namespace

// Carries out what the rules answered: every refusal shown, every move
// sent, the tool equipped, or the target window's own operation run.
bool YorvuEngine::ApplyDrop(const DropOutcome& outcome, DXButton& dragged, int32_t sourceContainerId, float x,
                            float y)
{
    for (const std::string& text : outcome.alerts) {
        if (alertList != nullptr)
            alertList->ShowAlert(text.c_str(), DropRefusalMs, false);
    }
    YNetSocket* out = DropRequestSocket(*this);
    bool sent = false;
    for (const ItemMove& m : outcome.moves)
        sent = SendItemMove(out, m.itemId, m.sourceSlot, m.sourceContainerId, m.sourceOwnerId, m.amount,
                            m.targetItemId, m.targetSlot, m.targetContainerId, m.equipOwnerId);
    if (outcome.equipPlace >= 0)
        SendEquipItem(out, dragged.item.itemId, dragged.item.classId, outcome.equipPlace);
    switch (outcome.handOff) {
    case DropHandOff::TradeOffer:
        DropSendTradeOffer(*this, dragged.item);
        break;
    case DropHandOff::CraftItem:
        return DropCraftItem(dragged, x, y);
    case DropHandOff::ConstructMaterial:
        return DropConstructMaterial(dragged, sourceContainerId, x, y);
    case DropHandOff::CookIngredient:
        return DropCookIngredient(dragged, x, y);
    case DropHandOff::UpkeepItem:
        return AddUpkeepItem(dragged, x, y);
    case DropHandOff::QuestReward:
        return AddQuestReward(dragged, x, y);
    case DropHandOff::QuestCompletion:
        return SetQuestCompletionItem(dragged, x, y);
    case DropHandOff::VendorListing:
        return SetVendorListingItem(dragged, x, y);
    case DropHandOff::None:
        break;
    }
    return outcome.resultOfSend ? sent : outcome.result;
}

bool YorvuEngine::FindFreePackSlot(int32_t& containerId, int32_t& place)
{
    if (player == nullptr || !player->HasItems())
        return false;
    return ::FindFreePackSlot(player->Items().inventory, containerId, place);
}

bool YorvuEngine::DropFromInventory(DXButton& source, float x, float y)
{
    DXInterface* ui = DropInterface(*this);
    if (ui == nullptr)
        return false;
    // A carried object goes only to the trade window, window 90 or the
    // world; a full trade window passes the drop to the windows below it.
    for (DXPanel* target : DropWindowsUnder(*ui, x, y)) {
        if (ItemCategory(source.item) == CarriedObjectCategory && std::strcmp(target->name.c_str(), "Trade") != 0 &&
            target->id != DropVendorListingWindowId)
            continue;
        DropSceneView scene;
        if (!DropMakeScene(*this, source, *target, x, y, scene))
            return false;
        const DropOutcome outcome = DropFromInventoryOnto(scene.player, scene.source, scene.Target());
        if (outcome.passOver)
            continue;
        const int32_t k = CarriedContainerOfWindow(source.ownerId);
        const int32_t from = k >= 0 ? player->Items().inventory.containers[k].containerId : 0;
        return ApplyDrop(outcome, source, from, x, y);
    }
    return DropInWorld(source);
}

bool YorvuEngine::DropFromCombatBar(DXButton& source, float x, float y) { return DropFromBar(source, 13, x, y); }

bool YorvuEngine::DropFromPacksBar(DXButton& source, float x, float y) { return DropFromBar(source, 17, x, y); }

// A bar's slot drops as an inventory slot, while one of the bar's two
// windows is open.
bool YorvuEngine::DropFromBar(DXButton& source, int32_t firstId, float x, float y)
{
    DXInterface* ui = DropInterface(*this);
    DXPanel* a = ui != nullptr ? ui->FindPanel(firstId) : nullptr;
    DXPanel* b = ui != nullptr ? ui->FindPanel(firstId + 1) : nullptr;
    if (a == nullptr || b == nullptr || (a->open == 0 && b->open == 0))
        return false;
    if (source.slotNumbers[0] != 0)
        DropFromInventory(source, x, y);
    return true;
}

bool YorvuEngine::DropFromWorldContainer(DXButton& source, float x, float y)
{
    DXInterface* ui = DropInterface(*this);
    if (ui == nullptr)
        return false;
    const std::vector<DXPanel*> hits = DropWindowsUnder(*ui, x, y);
    if (hits.empty())
        return DropInWorld(source);
    DropSceneView scene;
    if (!DropMakeScene(*this, source, *hits.front(), x, y, scene))
        return false;
    const int32_t from = scene.from->id >= FirstExternalWindowId ? scene.from->boundId : 0;
    return ApplyDrop(DropFromWorldContainerOnto(scene.player, scene.source, scene.Target()), source, from, x, y);
}

bool YorvuEngine::DropFromConstructSite(DXButton& source, float x, float y)
{
    DXInterface* ui = DropInterface(*this);
    DXPanel* site = ui != nullptr ? ui->FindPanel(DropSiteWindowId) : nullptr;
    if (site == nullptr || (site->open != 0 && site->windowRect.Contains(x, y)))
        return false;
    const int32_t number = source.slotNumbers[0];
    if (number >= 0 && number <= 5) {
        RemoveConstructSiteItem(source.item.itemId);
        source.ClearItem();
        source.visible = 0;
        return true;
    }
    bool otherHit = false;
    for (DXPanel* target : DropWindowsUnder(*ui, x, y)) {
        const int32_t id = target->id;
        const bool carried = id >= FirstCarriedWindowId && id <= LastCarriedWindowId;
        const bool external = id >= FirstExternalWindowId && id < FirstExternalWindowId + ExternalWindowCount;
        if (!carried && !external && id != DropInventoryWindowId) {
            otherHit = true;
            continue;
        }
        DropSceneView scene;
        if (!DropMakeScene(*this, source, *target, x, y, scene))
            return false;
        if (id == DropInventoryWindowId)
            return ApplyDrop(DropOnInventory(scene.player, scene.source, scene.Target(),
                                             scene.player.siteContainerId, 6),
                             source, scene.player.siteContainerId, x, y);
        return ApplyDrop(DropSiteItemOnContainer(scene.player, scene.source, scene.Target()), source,
                         scene.player.siteContainerId, x, y);
    }
    return otherHit ? false : DropInWorld(source);
}
