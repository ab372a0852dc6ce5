// The settings record: graphics, shadows, volumes, interface and camera
// settings, the game-server addresses and the switches that console commands
// change.
//
// The engine holds two for the whole process: the current settings and a
// saved copy against which the options window detects changes. Main thread,
// or any thread holding the engine lock.
#pragma once

#include <cstdint>
#include <vector>

// One display mode of the adapter.
struct YDisplayMode {
    uint32_t width;
    uint32_t height;
    uint32_t refreshRate;
    uint32_t format;
};

static_assert(sizeof(YDisplayMode) == 16, "YDisplayMode is four 32-bit values");

// One line of a console tab, kept while the interface is rebuilt.
struct YConsoleLine {
    char text[1024];  // zero-terminated
    uint32_t colour;
};

static_assert(sizeof(YConsoleLine) == 1028, "YConsoleLine is a text and a colour");

// The free camera's depth-of-field distance at start and after the camera
// reset. The scene's own depth of field (dofDistance, 1.2) scales the
// normal camera's 2000-unit focus instead.
constexpr float DefaultDofFocus = 1000.0f;

// Fields marked "fixed" have no control, console command or file entry; they
// keep their defaults for the whole run.
class GameOptions {
public:
    static constexpr int32_t TextCapacity = 1024;
    static constexpr int32_t ConsoleTabs = 4;

    // Every field at its default; the terrain bounds follow SectorUnits.
    GameOptions();
    GameOptions(const GameOptions& other);
    // Member-wise copy; each text is cut to 1023 characters and terminated.
    // A copy onto itself changes nothing.
    GameOptions& operator=(const GameOptions& other);

    // Game servers 1 to 3 of the login window.
    char serverAddress1[TextCapacity];
    char serverAddress2[TextCapacity];
    char serverAddress3[TextCapacity];
    char language[TextCapacity];
    bool newCharacter = false;     // a character was just created: open the tutorial
    bool gmMode = false;           // fixed
    bool debugOutput = false;      // fixed; extra diagnostics, reporter history
    bool usePacks = true;          // fixed; resources from packs, not loose files
    bool zoneWorkMode = false;     // fixed; zone data from "ZoneWork"
    bool interfaceHidden = false;
    bool collisionOff = false;
    bool newCraftWindow = false;   // fixed
    float longitude = 119.0f;      // degrees
    float latitude = 38.0f;        // degrees
    bool skyOption = false;        // fixed
    bool restartNeeded = false;
    bool graphicsChanged = false;
    bool rebuildInterface = false;
    int32_t windowMode = 1;        // 0 full screen, 1 windowed, 2 borderless
    std::vector<YDisplayMode> displayModes;
    int32_t displayModeIndex = 0;
    int32_t width = 0;             // 0: the graphics object fills it
    int32_t height = 0;
    int32_t refreshRate = 0;
    bool vsync = false;
    int32_t antiAliasing = 0;      // multisample count
    int32_t antiAliasingIndex = 0;
    int32_t textureDetail = 2;     // 0 Low, 1 Medium, 2 High
    int32_t textureFilter = 1;     // 0 Bilinear, 1 Trilinear, 2 Anisotropic
    bool hdr = false;
    float uiScale = 100.0f;        // percent
    bool showHealth = false;
    bool showPing = false;
    int32_t terrainDistanceMin = 0;
    int32_t terrainDistanceMax = 0;
    int32_t terrainDistance = 0;
    int32_t patchSize = 128;
    int32_t patchUnit = 1;
    int32_t treeDistanceMax = 0;   // follows terrainDistance
    // Above its bound until the options window first clamps it.
    int32_t treeDistance = 384;
    int32_t grassDistance = 64;
    bool waterTransparency = true;
    bool waterInteraction = true;
    bool waterRefraction = true;
    bool waterReflection = true;
    bool rainRefraction = true;
    bool softShadows = true;
    bool advShadowsOff = false;    // true: no shadow map at all
    int32_t shadowDetail = 4096;   // shadow map size
    float shadowDistanceNear = 100.0f;
    float shadowDistanceFar = 10000.0f;
    bool shadowsPlayer = true;
    bool shadowsCharacters = true;
    bool shadowsObjects = true;
    bool shadowsTrees = true;
    bool shadowsTerrain = true;
    bool bloom = true;
    bool depthOfField = true;
    float bloomScale = 1.5f;
    float bloomLuminance = 0.07f;
    float dofDistance = 1.2f;
    int32_t masterVolume = 10;     // 0..10
    int32_t generalVolume = 10;
    int32_t ambientVolume = 10;
    int32_t musicVolume = 10;      // 0: no music theme at start
    char musicTheme[TextCapacity];
    char biome[TextCapacity];
    int32_t ambientParams[4] = {3, 4, 40, 15};
    bool freeCamera = false;       // fixed
    bool cameraText = false;
    float fieldOfView = 0.7853982f;  // vertical, radians
    int32_t cameraMode = 0;
    int32_t cameraModeSaved = 0;
    float dofFocus = DefaultDofFocus;  // the free camera's depth of field
    bool cameraOffset = true;
    bool invertMouse = false;
    bool actionMenuTop = true;
    std::vector<YConsoleLine> consoleBacklog[ConsoleTabs];
    int32_t mouseCombat = 0;       // 32-bit switch, 1 = on
    uint8_t combatArrows = 0;      // the swings light the combat arrows
    bool attackOption = false;
    bool combatBarVertical = true;
    bool skillsBarVertical = false;
    bool packsBarVertical = true;
    bool resourceBarVertical = false;
    bool craftsBarVertical = false;
    bool treeShadowSupport = true;  // fixed
    bool showPlayer = true;
    // What the scene draws (not stored).
    bool drawObjects = true;
    bool drawTrees = true;
    bool drawGrass = true;
    bool drawClouds = true;
    bool drawSunAndMoon = true;
    bool drawParticles = true;
    // The frame in wireframe, the terrain's wireframe overlay, and the
    // objects of classes with a construction mode (not stored).
    bool wireframe = false;
    bool terrainWireframe = false;
    bool showConstructionObjects = true;
    bool offlineMode = false;
    int32_t terrainDebugIndex = -1;  // fixed; -1 = none
    int32_t offlinePlayerId = 1;
    int32_t offlineSector = 210;
    float offlineX = 1039.0f;
    float offlineZ = 1878.0f;
    float speed = 0.0f;
    float spawnDistance = 1.0f;
};

// The free camera's mode: 0 off, 1 axial, 2 directional.
inline int32_t FreeCameraMode(const GameOptions& options) { return options.freeCamera ? options.cameraMode : 0; }
