/*
 * Fills the settings record with its defaults and copies one record onto another, field by field.
 * Simple defaults stand in the class; the texts and the distances derived from the sector size are
 * set by the constructor. Copy construction runs that constructor and then the assignment, so both
 * ways of copying share one list of fields.
 */
#include "core/game_options.h"

#include "core/text.h"
#include "world/world_constants.h"

#include <algorithm>
#include <iterator>

namespace {

// Built-in address of the three game servers: a product setting.
constexpr const char* DefaultServerAddress = "127.0.0.1";

// Copies a text field: at most 1023 characters, always terminated, even when
// the source fills its whole buffer.
void CopyText(char (&destination)[GameOptions::TextCapacity],
              const char (&source)[GameOptions::TextCapacity])
{
    // Taking the arrays by reference makes the compiler refuse a plain pointer or a buffer of
    // another size.
    TextCopy(destination, source);
}

}  // namespace

GameOptions::GameOptions()
{
    // The text arrays have no initialisers in the class, so all six must be filled here before
    // anything reads them.
    TextCopy(serverAddress1, DefaultServerAddress);
    TextCopy(serverAddress2, DefaultServerAddress);
    TextCopy(serverAddress3, DefaultServerAddress);
    TextCopy(language, "USEnglish");
    TextCopy(musicTheme, "music_theme_yorvu");
    TextCopy(biome, "Grassland");

    // Multiplying before dividing matters: 512 / 1024 alone is 0 in integers. A SectorUnits of
    // 2048, for example, would give bounds of 1024 and 1504.
    terrainDistanceMin = SectorUnits * 512 / 1024;
    terrainDistanceMax = SectorUnits * 752 / 1024;
    terrainDistance = terrainDistanceMax;
    treeDistanceMax = terrainDistanceMax;
}

// Starting from the defaults gives a value to the fields the assignment does not list, such as the
// draw switches.
GameOptions::GameOptions(const GameOptions& other) : GameOptions()
{
    *this = other;
}

GameOptions& GameOptions::operator=(const GameOptions& other)
{
    // A self-copy would otherwise give std::copy a destination inside its own source range, which
    // it does not allow.
    if (this == &other)
        return *this;

    // The compiler does not report a field missing from this list: a new setting is copied only
    // once it is added here by hand.
    CopyText(serverAddress1, other.serverAddress1);
    CopyText(serverAddress2, other.serverAddress2);
    CopyText(serverAddress3, other.serverAddress3);
    CopyText(language, other.language);
    newCharacter = other.newCharacter;
    gmMode = other.gmMode;
    debugOutput = other.debugOutput;
    usePacks = other.usePacks;
    zoneWorkMode = other.zoneWorkMode;
    interfaceHidden = other.interfaceHidden;
    collisionOff = other.collisionOff;
    newCraftWindow = other.newCraftWindow;
    longitude = other.longitude;
    latitude = other.latitude;
    skyOption = other.skyOption;
    // These flags travel with the settings, so copying a saved record back also brings back its
    // flags.
    restartNeeded = other.restartNeeded;
    graphicsChanged = other.graphicsChanged;
    rebuildInterface = other.rebuildInterface;
    windowMode = other.windowMode;
    // The copy gets its own list. If the allocation throws, the fields above are already copied
    // and those below are not.
    displayModes = other.displayModes;
    displayModeIndex = other.displayModeIndex;
    width = other.width;
    height = other.height;
    refreshRate = other.refreshRate;
    vsync = other.vsync;
    antiAliasing = other.antiAliasing;
    antiAliasingIndex = other.antiAliasingIndex;
    textureDetail = other.textureDetail;
    textureFilter = other.textureFilter;
    hdr = other.hdr;
    uiScale = other.uiScale;
    showHealth = other.showHealth;
    showPing = other.showPing;
    // Distances are taken as they stand, without clamping, so a treeDistance above its bound stays
    // above it in the copy.
    terrainDistanceMin = other.terrainDistanceMin;
    terrainDistanceMax = other.terrainDistanceMax;
    terrainDistance = other.terrainDistance;
    patchSize = other.patchSize;
    patchUnit = other.patchUnit;
    treeDistanceMax = other.treeDistanceMax;
    treeDistance = other.treeDistance;
    grassDistance = other.grassDistance;
    waterTransparency = other.waterTransparency;
    waterInteraction = other.waterInteraction;
    waterRefraction = other.waterRefraction;
    waterReflection = other.waterReflection;
    rainRefraction = other.rainRefraction;
    softShadows = other.softShadows;
    advShadowsOff = other.advShadowsOff;
    shadowDetail = other.shadowDetail;
    shadowDistanceNear = other.shadowDistanceNear;
    shadowDistanceFar = other.shadowDistanceFar;
    shadowsPlayer = other.shadowsPlayer;
    shadowsCharacters = other.shadowsCharacters;
    shadowsObjects = other.shadowsObjects;
    shadowsTrees = other.shadowsTrees;
    shadowsTerrain = other.shadowsTerrain;
    bloom = other.bloom;
    depthOfField = other.depthOfField;
    bloomScale = other.bloomScale;
    bloomLuminance = other.bloomLuminance;
    dofDistance = other.dofDistance;
    masterVolume = other.masterVolume;
    generalVolume = other.generalVolume;
    ambientVolume = other.ambientVolume;
    musicVolume = other.musicVolume;
    CopyText(musicTheme, other.musicTheme);
    CopyText(biome, other.biome);
    std::copy(std::begin(other.ambientParams), std::end(other.ambientParams),
              std::begin(ambientParams));
    freeCamera = other.freeCamera;
    cameraText = other.cameraText;
    fieldOfView = other.fieldOfView;
    cameraMode = other.cameraMode;
    cameraModeSaved = other.cameraModeSaved;
    dofFocus = other.dofFocus;
    cameraOffset = other.cameraOffset;
    invertMouse = other.invertMouse;
    actionMenuTop = other.actionMenuTop;
    // Each tab's lines are duplicated at 1028 bytes apiece: 100 lines in each of the four tabs
    // come to 411,200 bytes.
    for (int32_t tab = 0; tab < ConsoleTabs; ++tab)
        consoleBacklog[tab] = other.consoleBacklog[tab];
    mouseCombat = other.mouseCombat;
    attackOption = other.attackOption;
    combatBarVertical = other.combatBarVertical;
    skillsBarVertical = other.skillsBarVertical;
    packsBarVertical = other.packsBarVertical;
    resourceBarVertical = other.resourceBarVertical;
    craftsBarVertical = other.craftsBarVertical;
    treeShadowSupport = other.treeShadowSupport;
    showPlayer = other.showPlayer;
    offlineMode = other.offlineMode;
    terrainDebugIndex = other.terrainDebugIndex;
    offlinePlayerId = other.offlinePlayerId;
    offlineSector = other.offlineSector;
    offlineX = other.offlineX;
    offlineZ = other.offlineZ;
    speed = other.speed;
    spawnDistance = other.spawnDistance;
    return *this;
}
