/*
 * Gathers posts in one pending batch, which Take copies and resets under the same lock, so a post
 * lands either in the batch taken or in the next.
 */
#include "entities/player/panel_updates.h"

bool YPanelUpdates::Batch::Empty() const
{
    if (enterGame || inventory)
        return false;
    for (bool place : toolBelt) {
        if (place)
            return false;
    }
    return true;
}

bool YPanelUpdates::PostToolBelt(int32_t place, int32_t itemId, int32_t classId)
{
    if (place < 0 || place >= ToolBeltPlaces)
        return false;
    YScopedLock hold(m_lock);
    // A second post to this place before a take replaces the first.
    m_pending.toolBelt[place] = true;
    m_pending.entries[place].itemId = itemId;
    m_pending.entries[place].classId = classId;
    return true;
}

void YPanelUpdates::PostEnterGame()
{
    YScopedLock hold(m_lock);
    m_pending.enterGame = true;
}

void YPanelUpdates::PostInventory()
{
    YScopedLock hold(m_lock);
    m_pending.inventory = true;
}

YPanelUpdates::Batch YPanelUpdates::Take()
{
    YScopedLock hold(m_lock);
    Batch taken = m_pending;
    m_pending = Batch();
    return taken;
}
