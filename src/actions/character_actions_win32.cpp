/*
 * Bodies of the character screens' button commands. They share the engine's selectedSlot: choosing
 * a slot writes it, entering and deleting read it, so a choice has to come first. A null entry in
 * selectSlots marks a slot without a character.
 */
#include "actions/character_actions.h"

#include "core/engine.h"
#include "entities/player.h"
#include "net/socket.h"
#include "panels/character/char_creator.h"
#include "world/world_messages.h"

namespace {

void ShowRefusal(YorvuEngine& engine, const char* text)
{
    if (engine.alertList != nullptr)
        engine.alertList->ShowAlert(text, 3000, false);
}

// Guards the index into selectSlots: a value outside the array, such as -1, counts as no
// selection.
bool HasSelection(const YorvuEngine& engine)
{
    return engine.selectedSlot >= 0 && engine.selectedSlot < YorvuEngine::SelectSlotCount;
}

} // namespace

bool YorvuAction_CharSelect::Run()
{
    if (argument1 < 0 || argument1 >= YorvuEngine::SelectSlotCount)
        return false;
    // The lock covers only the selection and the look at the slot. It is released before the
    // screen changes, and empty carries the answer out of the block.
    bool empty;
    {
        YScopedLock hold(m_engine.engineLock);
        m_engine.selectedSlot = argument1;
        empty = m_engine.selectSlots[argument1] == nullptr;
    }
    m_engine.ShowCharacterSlot(empty ? 1 : 0, argument1);
    return false;
}

bool YorvuAction_CharEnter::Run()
{
    YScopedLock hold(m_engine.engineLock);
    if (!HasSelection(m_engine)) {
        ShowRefusal(m_engine, "Please Select a Character");
        return false;
    }
    const YorvuPlayer* character = m_engine.selectSlots[m_engine.selectedSlot];
    if (character == nullptr) {
        ShowRefusal(m_engine, "Please Create this Character");
        return false;
    }
    if (m_engine.player != nullptr)
        m_engine.player->id = character->id;
    const YPlayerRequest enter = MakePlayerRequest(EnterWorldRequestId, character->id);
    if (m_engine.socket != nullptr)
        m_engine.socket->Send(&enter);
    m_engine.ResetInterface();
    m_engine.clientState.characterScreen = false;
    return true;
}

bool YorvuAction_CharDelete::Run()
{
    if (!HasSelection(m_engine)) {
        ShowRefusal(m_engine, "Please Select a Character");
        return false;
    }
    // Nothing is deleted here; the command only opens the question.
    m_engine.ShowConfirmDialog(1, 0, 0, 0, YTextLong(), false);
    return true;
}

bool YorvuAction_CharCreateNav::Run()
{
    return m_engine.charCreator != nullptr && m_engine.charCreator->ShowPage(argument1);
}
