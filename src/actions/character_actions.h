// The commands of the character screens' buttons: the choice of a character
// slot, entering the world with it, asking to delete it, and the creator's
// page tabs. None has a repeat filter; the windows own them.
#pragma once

#include "actions/action.h"

#include <cstdint>

class YorvuEngine;

// Argument 1: the slot (the select window's one switch uses 0). Selects it
// and shows it: the creator for an empty slot, else the character. False.
class YorvuAction_CharSelect : public YAction {
public:
    YorvuAction_CharSelect(YorvuEngine& engine, int32_t slot) : m_engine(engine) { argument1 = slot; }
    bool Run() override;

private:
    YorvuEngine& m_engine;
};

// Enters the world with the selected slot's character: its id becomes the
// player's, request 28 goes out, the interface is reset and the character
// screen left. Refused (an alert, nothing sent) without a selection or on
// an empty slot.
class YorvuAction_CharEnter : public YAction {
public:
    explicit YorvuAction_CharEnter(YorvuEngine& engine) : m_engine(engine) {}
    bool Run() override;

private:
    YorvuEngine& m_engine;
};

// Asks through the confirm dialog (kind 1) whether to delete the selected
// slot's character; refused with an alert without a selection.
class YorvuAction_CharDelete : public YAction {
public:
    explicit YorvuAction_CharDelete(YorvuEngine& engine) : m_engine(engine) {}
    bool Run() override;

private:
    YorvuEngine& m_engine;
};

// Argument 1: the creator's page (0 Appearance, 1 Stats, 2 Skills, 3
// Location); whether the creator showed it.
class YorvuAction_CharCreateNav : public YAction {
public:
    YorvuAction_CharCreateNav(YorvuEngine& engine, int32_t page) : m_engine(engine) { argument1 = page; }
    bool Run() override;

private:
    YorvuEngine& m_engine;
};
