// The engine's services that a world calls back: requests to the server,
// the client state, the forest's lock and the game data's tree species.
#pragma once

class YCharacterServices;
class YorvuEngine;
class YorvuWorld;

// Sets the world's hooks to this engine's objects. The world loader calls it
// before the world is initialised (sector loading reads the game data's
// vocabularies); the hooks read the engine's socket at each call, so a later
// login or logout needs no new call.
void ConnectWorldServices(YorvuEngine& engine, YorvuWorld& world);
// The world's character services on this engine (one for the process).
YCharacterServices& EngineCharacterServices(YorvuEngine& engine);
// The object handlers' windows, selections and draw lists (called by
// ConnectWorldServices).
void ConnectObjectServices(YorvuEngine& engine, YorvuWorld& world);
