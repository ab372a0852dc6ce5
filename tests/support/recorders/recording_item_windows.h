// A stand-in for the item windows: keeps what each window piece shows and
// records every call in order, as one line of text each.
#pragma once

#include "data/records/item_record.h"
#include "entities/inventory/item_windows.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// Most overrides only append a line to calls. The icon, count, clear and reset calls also change
// the pieces map, keyed by window and piece, which PieceShowsItem and PieceAt read back. The const
// queries leave no line; those about crafting answer from the public fields, which a test sets
// beforehand.
class RecordingItemWindows : public YItemWindows {
public:
    // Pieces run from 0 to 63. A write outside that range is still noted in calls but changes no
    // piece.
    static constexpr int32_t PieceCount = 64;

    // The default values are also what PieceAt reports for a piece never written, so a cleared
    // piece and an untouched one look the same.
    struct Piece {
        int32_t itemId = 0;
        int32_t classId = 0;
        // The item's slot when the icon was shown with linkSlot true, otherwise -1.
        int32_t linkSlot = -1;
        bool icon = false;
        int32_t count = 0;
        bool countShown = false;
        float tint[3] = {1.0f, 1.0f, 1.0f};
    };

    void SetupContainerPanel(int32_t itemId, int32_t itemKind, int32_t slot, int32_t capacity,
                             const YTextShort& name) override
    {
        // The name comes last because it may hold spaces: 7, 2, 0, 16 and "Bag" give
        // "SetupContainerPanel 7 2 0 16 Bag".
        Note("SetupContainerPanel " + Join({itemId, itemKind, slot, capacity}) + " " + name.c_str());
    }
    void RefreshCraftSelection2021() override { Note("RefreshCraftSelection2021"); }
    void RemoveCraftItem(int32_t itemId) override { Note("RemoveCraftItem " + Join({itemId})); }
    void UpdateCraftItemCount(int32_t itemId, int32_t count, int32_t flag) override
    {
        Note("UpdateCraftItemCount " + Join({itemId, count, flag}));
    }
    void RemoveCookIngredient(int32_t itemId) override { Note("RemoveCookIngredient " + Join({itemId})); }
    void UpdateCookIngredientCount(int32_t itemId, int32_t count) override
    {
        Note("UpdateCookIngredientCount " + Join({itemId, count}));
    }
    void RemoveUpkeepItem(int32_t itemId) override { Note("RemoveUpkeepItem " + Join({itemId})); }
    void RemoveQuestReward(int32_t itemId) override { Note("RemoveQuestReward " + Join({itemId})); }
    void ClearQuestCompletionItem(int32_t itemId) override { Note("ClearQuestCompletionItem " + Join({itemId})); }
    void ClearVendorListingItem(int32_t itemId) override { Note("ClearVendorListingItem " + Join({itemId})); }
    void CloseContainerPanels(int32_t id, int32_t key) override { Note("CloseContainerPanels " + Join({id, key})); }
    void CloseTownPanels(int32_t id) override { Note("CloseTownPanels " + Join({id})); }
    void OpenLootContainer(int32_t id, int32_t kind, const YPosition&, uint8_t value, const YTextShort& name) override
    {
        // Join widens the uint8_t to int32_t, so it is written as a number and not as a character.
        // The position is left out of the line.
        Note("OpenLootContainer " + Join({id, kind, value}) + " " + name.c_str());
    }
    void OpenExternalContainer(int32_t id, int32_t kind, int32_t a, int32_t b, const YPosition&, uint8_t value,
                               const YTextShort& name) override
    {
        Note("OpenExternalContainer " + Join({id, kind, a, b, value}) + " " + name.c_str());
    }
    void UpdateConstructSiteCounts(YorvuPlayer&, int32_t count, const ItemRecord* items) override
    {
        // The count comes first, then the item ids: two items 5 and 9 give
        // "UpdateConstructSiteCounts 2 5 9". The array must hold at least count records; with a
        // count of 0 it is not read.
        std::string line = "UpdateConstructSiteCounts " + Join({count});
        for (int32_t i = 0; i < count; ++i)
            line += " " + std::to_string(items[i].itemId);
        Note(line);
    }
    void RefreshInventoryPanels() override { Note("RefreshInventoryPanels"); }
    bool CraftingPanelSetting() const override { return craftingPanelSetting; }
    bool IsCraftingPanelOpen() const override { return craftingOpen; }
    int32_t CraftPieceCount() const override { return static_cast<int32_t>(craftItems.size()); }
    // The index is unchecked, so piece must lie between 0 and CraftPieceCount() - 1.
    int32_t CraftPieceItem(int32_t piece) const override { return craftItems[static_cast<size_t>(piece)]; }

    void ShowItemIcon(int32_t window, int32_t piece, const ItemRecord& item, const float* tint,
                      bool linkSlot) override
    {
        // Noted before the range check, so a call with a bad piece can still be seen in calls.
        Note("ShowItemIcon " + Join({window, piece, item.itemId}));
        Piece* p = At(window, piece);
        if (p == nullptr)
            return;
        // Only the icon's own fields are written; a count set earlier on the piece stays.
        p->itemId = item.itemId;
        p->classId = item.classId;
        p->linkSlot = linkSlot ? item.slot : -1;
        p->icon = true;
        // A null tint is stored as white; otherwise three floats are read from it.
        for (int i = 0; i < 3; ++i)
            p->tint[i] = tint != nullptr ? tint[i] : 1.0f;
    }
    bool PieceShowsItem(int32_t window, int32_t piece, int32_t itemId) const override
    {
        // Uses find because operator[] would add an entry, which a const method cannot do.
        const auto found = pieces.find({window, piece});
        // The icon flag is needed as well: a piece that only had its count set has itemId 0 and
        // would otherwise match item 0.
        return found != pieces.end() && found->second.icon && found->second.itemId == itemId;
    }
    void SetPieceCount(int32_t window, int32_t piece, int32_t count) override
    {
        Note("SetPieceCount " + Join({window, piece, count}));
        if (Piece* p = At(window, piece)) {
            p->count = count;
            // A count of 0 hides the number; any other value, 1 included, shows it.
            p->countShown = count != 0;
        }
    }
    void ClearPieceIcon(int32_t window, int32_t piece) override
    {
        Note("ClearPieceIcon " + Join({window, piece}));
        // The entry stays in the map with default values, so the tint returns to white and the
        // count to 0.
        if (Piece* p = At(window, piece))
            *p = Piece();
    }
    void ResetContainerPanel(int32_t window) override
    {
        Note("ResetContainerPanel " + Join({window}));
        // erase returns the iterator after the removed entry; stepping the erased one with
        // std::next would be invalid.
        for (auto it = pieces.begin(); it != pieces.end();)
            it = it->first.first == window ? pieces.erase(it) : std::next(it);
    }
    void ResetDraggedItem(int32_t itemId) override { Note("ResetDraggedItem " + Join({itemId})); }
    void ClosePanelsBoundTo(int32_t itemId) override { Note("ClosePanelsBoundTo " + Join({itemId})); }

    // The piece, or an empty one when it was never written.
    Piece PieceAt(int32_t window, int32_t piece) const
    {
        const auto found = pieces.find({window, piece});
        return found != pieces.end() ? found->second : Piece();
    }
    // The calls whose line starts with prefix, in order.
    std::vector<std::string> CallsOf(const std::string& prefix) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : calls) {
            // Matches by text and not by whole word: "RemoveCraftItem 1" also finds
            // "RemoveCraftItem 12". An empty prefix returns every line.
            if (line.compare(0, prefix.size(), prefix) == 0)
                lines.push_back(line);
        }
        return lines;
    }

    std::vector<std::string> calls;
    std::map<std::pair<int32_t, int32_t>, Piece> pieces;
    bool craftingPanelSetting = false;
    bool craftingOpen = false;
    std::vector<int32_t> craftItems;

private:
    void Note(const std::string& line) { calls.push_back(line); }
    static std::string Join(std::initializer_list<int32_t> values)
    {
        std::string text;
        // A space goes before each value but the first, so {3, 0, 5} gives "3 0 5".
        for (int32_t v : values)
            text += (text.empty() ? "" : " ") + std::to_string(v);
        return text;
    }
    Piece* At(int32_t window, int32_t piece)
    {
        if (piece < 0 || piece >= PieceCount)
            return nullptr;
        // Creates a default piece on first use. The window is not checked, so any number gets its
        // own pieces.
        return &pieces[{window, piece}];
    }
};
