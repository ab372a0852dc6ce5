#include "world/world_services.h"

#include "core/engine.h"
#include "data/game_data.h"
#include "net/chat_texts.h"
#include "net/socket.h"
#include "terrain/arbor_forest.h"
#include "world/world.h"

void ConnectWorldServices(YorvuEngine& engine, YorvuWorld& world)
{
    TerrainEditServices& services = world.terrainEdit;
    services.clientState = &engine.clientState;
    services.send = [&engine](const std::vector<uint8_t>& message) {
        if (engine.socket != nullptr && !message.empty())
            engine.socket->Send(message.data());
    };
    services.treeSpecies = [](int32_t species) { return GameData().GetTreeSpecies(species); };
    services.forestLock = world.forest != nullptr ? &world.forest->lock : nullptr;
    world.frameInputLock = &engine.frameInputLock;
    // The world's console texts go to the chat window as System lines.
    world.consoleLine = [](const YTextLong& text) {
        Engine().AddChatLine(text, static_cast<int32_t>(SystemChatType));
    };
}
