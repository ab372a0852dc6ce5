// The game-master "*" words' handlers, shared by the server words' table and
// the spawn, terrain and water words (main thread). Each takes the rest of
// the line and returns whether it sent or changed something.
#pragma once

#include "core/text.h"
#include "net/requests/gm_request.h"

class YorvuWorld;

using GMWordHandler = bool (*)(YorvuWorld& world, const char* word, const YTextLong& rest);

struct GMWordRow {
    const char* word;
    GMWordHandler run;
};

// Sends the request through the world's socket; true.
bool SendGMRequest(YorvuWorld& world, const GMRequest& request);
// Value D as the float's bits.
void SetGMFloat(GMRequest& request, float value);

// "*spawnitem", "*spawnstarter", "*spawnworld".
bool SpawnItemWord(YorvuWorld& world, const char* word, const YTextLong& rest);
bool SpawnNamedWord(YorvuWorld& world, const char* word, const YTextLong& rest);
// "*spawncreature", "*spawnnpc".
bool SpawnCreatureWord(YorvuWorld& world, const char* word, const YTextLong& rest);
bool SpawnDistanceWord(YorvuWorld& world, const char* word, const YTextLong& rest);
bool GroundSurfaceWord(YorvuWorld& world, const char* word, const YTextLong& rest);
bool GroundClearWord(YorvuWorld& world, const char* word, const YTextLong& rest);
bool GroundLevelWord(YorvuWorld& world, const char* word, const YTextLong& rest);
// "*groundheal" (16) and "*waterheal" (17).
bool HealGroundWord(YorvuWorld& world, const char* word, const YTextLong& rest);
bool WaterAddWord(YorvuWorld& world, const char* word, const YTextLong& rest);
bool WaterRemoveWord(YorvuWorld& world, const char* word, const YTextLong& rest);
// "*worldinfo" and "*cartpanel" (gm_world_reports.cpp).
bool WorldInfoWord(YorvuWorld& world, const char* word, const YTextLong& rest);
bool CartPanelWord(YorvuWorld& world, const char* word, const YTextLong& rest);

// The tribe list's senders of the building list window.
void SendTribeTeleportRequest(YorvuWorld& world, uint32_t tribeKey, uint32_t value);
void SendTribeUseBanRequest(YorvuWorld& world, uint32_t tribeKey, uint32_t value);
