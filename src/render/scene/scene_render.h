// The frame's scene render: the world's passes in their fixed order with
// their conditions, then the interface, the on-screen texts, the screen
// transition and the present, all through SceneServices.
#pragma once

#include "render/scene/scene_services.h"

#include <cstdint>

// The settings the render reads.
struct SceneSettings {
    bool wireframe = false;
    bool terrainWireframe = false;
    bool hideScreenTexts = false;
    bool debugInformation = false;
    bool showPing = false;
    int32_t terrainDistance = 512;
    bool transparency = true;
    bool softShadows = true;
    bool hdr = false;
    float depthOfFieldScale = 1.2f;
    bool drawObjects = true;
    bool drawTrees = true;
    bool drawGrass = true;
    bool drawClouds = true;
    bool drawSunAndMoon = true;
    bool drawParticles = true;
    bool cameraTexts[2] = {false, false};
    int32_t forcedSeason = -1;
};

// What the frame finds when it runs (read through the locked accessors or
// from the objects present).
struct SceneFrameState {
    bool worldReady = false;
    bool lightsChanged = false;
    bool hasSceneDepth = true;
    bool hasLowResTerrain = false;
    bool hasPostProcess = false;
    bool precipitationNeedsOcclusion = false;
    bool multisampling = false;
    bool godMode = false;
    bool nightVision = false;
    float cloudDensity = 0.0f;
    float snowCover = 0.0f;
    bool sunHasHalo = false;
    bool selectionHasTarget = false;
    int32_t freeCameraMode = 0;
    float freeCameraDepthOfField = 0.0f;
    // The world camera's mode (0 first person, 1 following the player) and
    // the player's hide-crosshair flag.
    int32_t cameraMode = 1;
    bool playerHidesCrosshair = false;
    // Speed, rotate speed, focus distance and vertical field of view of the
    // world camera, the free camera's depth of field, the player's roll.
    float cameraValues[6] = {};
    bool playerCollisionDisplay = false;
    bool boundingBoxDisplay = false;
    bool playerDown = false;
    float playerDownValue = 0.0f;
    float projection33 = 1.0f;
    float projection43 = -0.1f;
    bool portraitOpen = false;
    bool previewFlag = false;
    bool playerHasModel = false;
    bool interfaceExists = true;
    bool screenshotPending = false;
    bool loadRequestPending = false;
    bool hasPlayer = true;
    bool hasWorld = true;
    int32_t ping = 0;
    // The frame timer's frames a second, the player's speed (units a
    // second) and the screen's width, for the debug texts.
    float framesPerSecond = 0.0f;
    float playerSpeed = 0.0f;
    float screenWidth = 0.0f;
    // The player's zone and its place in it, and its height, for the zone
    // line.
    int32_t zone = 0;
    float zoneX = 0.0f;
    float zoneZ = 0.0f;
    float playerY = 0.0f;
    int32_t screenMode = 3;
    bool loadingFlag = false;
    float sectorSize = 512.0f;
    int32_t worldWidth = 80;
};

// What the frame leaves behind: the counters and the flags it kept.
struct SceneFrameResult {
    uint32_t frameCounter = 0;
    bool relightThisFrame = false;
    SceneColour fogColour{0, 0, 0, 255};
    float fogEnd = 0.0f;
    bool lightsChanged = false;
};

// One frame. False (nothing else done) when the device cannot begin one.
bool RenderSceneFrame(const SceneSettings& settings, const SceneFrameState& frame, SceneServices& services,
                      SceneFrameResult& result);
// The reduced frame drawn while a world reloads.
bool RenderLoadingSceneFrame(const SceneFrameState& frame, SceneServices& services);
