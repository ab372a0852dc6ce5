// Item drag and drop: the drag command of every draggable icon slot, and the
// item fields the drop rules read.
#pragma once

#include "actions/action.h"
#include "data/records/item_record.h"

#include <cstdint>

class YorvuEngine;

// Lifts a filled slot's item onto the interface's drag icon (the stack
// split window instead with Shift held on a stack of 2 or more that is not
// of placement form 2); nothing while a drag is under way. Always true.
class YorvuAction_PanelDragIcon : public YAction {
public:
    explicit YorvuAction_PanelDragIcon(YorvuEngine& engine) : m_engine(engine) { argument1 = 1; }
    bool RunWithSource(void* source) override;

private:
    YorvuEngine& m_engine;
};

// The item fields the drop rules read, by their place in the record.
inline int32_t ItemCategory(const ItemRecord& item) { return item.values[0]; }
inline int32_t ItemPlacementForm(const ItemRecord& item) { return item.values[5]; }
inline int32_t ItemMaximumStack(const ItemRecord& item) { return item.values[7]; }
inline bool ItemDropProtected(const ItemRecord& item) { return item.flag5 != 0; }

// A carried object's category.
constexpr int32_t CarriedObjectCategory = 16;
