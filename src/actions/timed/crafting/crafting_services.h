// The engine's operations the construction, crafting and cooking steps
// call, each by the name of the operation it reaches. The engine implements
// every one (crafting_services_win32.cpp); a test derives a recorder. Set
// by the engine with the world's other services; main thread under the
// engine lock.
#pragma once

#include "core/text.h"

class YorvuEngine;
class YorvuWorld;

class YCraftingServices {
public:
    virtual ~YCraftingServices() = default;

    // YorvuEngine::CloseConstructSite: the site window closes and request 82
    // with sub-code 126 goes out.
    virtual void CloseConstructSite() = 0;
    // YorvuEngine::CloseConstructSiteIfEmpty: the same, only when the site
    // window's ten material slots are empty.
    virtual void CloseConstructSiteIfEmpty() = 0;
    // YorvuEngine::RefreshCookPanel: the cook window checks the ingredients
    // against the count (clearing the cook-due flag when they run short).
    virtual void RefreshCookPanel() = 0;
    // A refusal posted to the chat: a System line (type 8) in the tabs that
    // show it, and the client log.
    virtual void PostSystemLine(const YTextLong& text) = 0;
};

// Sets the world's crafting services to this engine's (called by
// ConnectWorldServices).
void ConnectCraftingServices(YorvuEngine& engine, YorvuWorld& world);
