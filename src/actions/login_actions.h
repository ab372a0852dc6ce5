// The commands of the login windows' buttons.
#pragma once

#include "actions/action.h"

#include <cstdint>

class YorvuEngine;

// Kinds 0, 1 and 2 play on the first, second or third configured server,
// 3 on this machine ("127.0.0.1"), 4 offline; 5 links the account typed
// into the account-link window; 6 leaves the account-link window for the
// login window.
class YorvuAction_LoginClose : public YAction {
public:
    YorvuAction_LoginClose(YorvuEngine& engine, int32_t closeKind) : m_engine(engine) { argument1 = closeKind; }
    bool Run() override;

private:
    YorvuEngine& m_engine;
};

// Closes the help window (11) and turns its switch off; kind 0 opens it
// again, 1 opens the tutorial at its first page, 2 to 6 open the web page of
// that help code (core/web_page.h) on the web host setting and return
// whether the shell took it; 7 does nothing more; any other kind is false.
class YorvuAction_Help : public YAction {
public:
    YorvuAction_Help(YorvuEngine& engine, int32_t helpKind) : m_engine(engine) { argument1 = helpKind; }
    bool Run() override;

private:
    YorvuEngine& m_engine;
};

// The options (8) and key-binding (116) windows: the edit copy of the
// settings is taken from the current ones and the window toggled.
class YorvuAction_Panel_Options : public YAction {
public:
    explicit YorvuAction_Panel_Options(YorvuEngine& engine) : m_engine(engine) {}
    bool Run() override;

private:
    YorvuEngine& m_engine;
};

class YorvuAction_Panel_Keybinds : public YAction {
public:
    explicit YorvuAction_Panel_Keybinds(YorvuEngine& engine) : m_engine(engine) {}
    bool Run() override;

private:
    YorvuEngine& m_engine;
};

// Ends the program at once when the player is not in the world or not
// connected; otherwise (false without the exit window 3) closes the exit
// window, asks for screen mode 1 and sends the quit request (reason 7,
// "direct dialog init", flag 0, no countdown).
class YorvuAction_QuitYes : public YAction {
public:
    explicit YorvuAction_QuitYes(YorvuEngine& engine) : m_engine(engine) {}
    bool Run() override;

private:
    YorvuEngine& m_engine;
};

// Logs out: the next frame closes the connections, which sends the quit
// request and returns to the login window.
class YorvuAction_QuitLogout : public YAction {
public:
    explicit YorvuAction_QuitLogout(YorvuEngine& engine) : m_engine(engine) {}
    bool Run() override;

private:
    YorvuEngine& m_engine;
};
