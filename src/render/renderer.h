// The graphics object: the game window, the Direct3D 9 object and device,
// their capabilities and present parameters, the device choices made from
// the adapter enumeration, device loss and reset, the frame's begin, the 2D
// and scene states, the camera set-up, screenshots and the shared render
// objects every pass uses.
//
// One instance, made by start-up and kept in the engine. Main thread only,
// except where an operation says otherwise; the device lock (DeviceLock())
// orders it against threads that create device resources.
#pragma once

#include "core/game_options.h"
#include "core/math/vector3.h"
#include "render/device/device_enumeration.h"
#include "render/device/device_settings.h"
#include "render/device/dx_window.h"
#include "render/effects/effect_registry.h"

#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

#include <cstdint>
#include <vector>

class DXInterface;
class DXPanel;
class DXCursor;
class DXCamera;
class DXTool;
class DXFont;
class DXSceneDepth;
class DXOcclusionQueries;
class DXCompiledEffect;
class DebugShapeRenderer;
class DXShaderEffect;
class DXHdr;
class DXMesh;
class DXSkinMesh;
class DXTexturePack;
class MeshSet;
class Character;
class YObject;
struct CharacterBone;
struct YMaterial;

// The shader and fog support found by ReportCaps; the two require bytes
// filter the device settings search.
struct DXCapsSummary {
    uint8_t requireHal = 0;
    uint8_t requireReference = 0;
    char vertexShaderProfile[1024] = {};
    char pixelShaderProfile[1024] = {};
    int32_t fogMode = 0;  // 0 none, 1 table fog, 2 vertex fog
};

// Handles of the graphics object's colour effect.
enum DXColorEffectHandle { ColorEffectDrawSprite = 0, ColorEffectColor = 1 };

class DXRenderer {
public:
    DXRenderer();
    virtual ~DXRenderer();
    DXRenderer(const DXRenderer&) = delete;
    DXRenderer& operator=(const DXRenderer&) = delete;

    // Opens the window and creates the device and the shared objects.
    // width, height and refreshRate point into the settings and are written
    // back (0 takes the desktop's). Window modes: 0 full screen, 1 windowed,
    // 2 borderless. S_OK, or E_FAIL after a report.
    HRESULT Create(HICON icon, const char* name, int32_t* width, int32_t* height,
                   int32_t* refreshRate, int32_t multisample, int32_t windowMode, bool vsync);
    HRESULT CreateDevice(bool windowed);
    void BuildPresentParameters(bool windowed);
    // The fixed default states and the shader and fog reports; run after
    // the creation and after every reset. Always true.
    bool ReportCaps();
    // The hardware cursor image from "cursor.tga"; failures are warnings.
    HRESULT LoadCursor();
    // The two interface fonts; false when one cannot be made.
    bool LoadFonts();
    // The depth pre-pass object; sets the shader macro "HAS_SCENEDEPTH".
    bool CreateSceneDepth();
    // Opens "Terrain.fx" into terrainEffect; false when it cannot be opened.
    bool LoadTerrainEffect();
    // The cursor object; null when it cannot be allocated.
    DXCursor* CreateCursor();
    void DeleteTool();
    // Releases everything, in a fixed order; the enumeration is released
    // separately.
    void Shutdown();
    // Applies the cursor choice to the device.
    void ShowDeviceCursor(bool show);
    // The display modes of the first enumerated adapter (empty when none).
    const std::vector<YDisplayMode>& FirstAdapterModes() const;

    // Device loss and reset (device/device_loss_win32.cpp). BeginFrame
    // clears and begins the scene; false when the frame must be skipped.
    bool BeginFrame(bool clearTarget);
    void OnDeviceLost();
    void ResetDevice();
    // Ends the scene and presents; a failed present marks the device as
    // possibly lost.
    void EndFrame();
    // True while this thread holds the device lock for an unfinished loss.
    bool HoldsLossLock() const { return lossLockHeld; }

    // States (device/render_states_win32.cpp).
    bool SetSceneStates();
    bool Begin2D();
    bool End2D();
    bool SetFog(float red, float green, float blue, float alpha, float start, float end);
    bool DrawTexturedRect(IDirect3DVertexBuffer9* buffer, IDirect3DBaseTexture9* texture);
    // Textured interface quads (interface/quads_win32.cpp), drawn with the
    // sprite effect: colour is four floats, null for white. Nothing without
    // a buffer, a texture or the effect.
    void DrawTexturedQuad(IDirect3DVertexBuffer9* vertexBuffer, IDirect3DBaseTexture9* texture,
                          const float* colour);
    // The quad with the current texture of the interface's texture set,
    // turned by -angle in the screen plane about the pivot (the world
    // transform is identity again afterwards; an angle of 0 leaves it alone).
    void DrawRotatedQuad(const DXInterface* textureOwner, IDirect3DVertexBuffer9* vertexBuffer,
                         int32_t textureIndex, float angle, const YVector3& pivot, const float* colour);
    // The interface's visible full-screen backgrounds (UI lock held).
    void DrawWindowBackgrounds(const DXInterface& ui);
    // The interface draw pass (interface/interface_draw_win32.cpp), after
    // Begin2D with the UI lock held; timeMs is the frame timer's running
    // total. DrawPanel draws one window, open or not.
    void DrawInterface(DXInterface& interfaceObject, uint32_t timeMs);
    void DrawPanel(DXInterface& interfaceObject, DXPanel& window, uint32_t timeMs);
    // Camera set-up (device/camera_setup_win32.cpp).
    void SetCamera(DXCamera& camera, const YVector3& origin, float farPlane, float nearPlane);
    void SetOrthoProjection();
    // The back buffer as a PNG under the name with its extension replaced
    // by ".png" (device/screenshot_win32.cpp).
    bool SaveScreenshot(const char* fileName);
    // A screenshot the next presented frame saves from its back buffer just
    // before the present (a presented back buffer may be discarded): the
    // name, empty when none is asked for, and whether it was saved. Main
    // thread.
    YTextLong pendingScreenshot;
    bool pendingScreenshotSaved = false;

    // Mesh-set and character drawing (skinned/character_draw_win32.cpp).
    // A pass starts a batch (indices -1, no batch mesh, batching on) and
    // ends it (the open batch mesh's pass and effect ended, batching off).
    void StartMeshBatch();
    void EndMeshBatch();
    // Every mesh of a set in colour, or into depth; nothing for no set.
    void DrawMeshSet(const MeshSet* set, const std::vector<DXMesh*>& meshList,
                     const std::vector<DXTexturePack*>& textureList, const YMaterial& material);
    void DrawMeshSetDepth(const MeshSet* set, const std::vector<DXMesh*>& meshList);
    // A whole character model: part slots and their skin, hair, beard, worn
    // equipment and the objects attached to its bones. skinColour is four
    // floats; boneList, when given, is used instead of the character's bones.
    void DrawCharacter(bool drawParts, Character& character, const YVector3& position, const YVector3& angles,
                       float scale, const std::vector<DXSkinMesh*>& characterMeshes,
                       const std::vector<MeshSet*>& attachmentSets, const std::vector<DXMesh*>& attachmentMeshes,
                       const std::vector<DXTexturePack*>& characterTextures,
                       const std::vector<DXTexturePack*>& objectTextures, const YMaterial& material,
                       const float* skinColour, bool hairStates, const std::vector<CharacterBone>* boneList,
                       uint32_t stamp, bool skipHead);
    // One attached object and its children on a bone (-1: none); its world
    // position written back when storePosition is set.
    void DrawAttachments(bool draw, bool storePosition, YObject* node, int32_t boneIndex, const YVector3& origin,
                         const YVector3& angles, float scale, Character& character, const YMaterial& material,
                         const std::vector<MeshSet*>& attachmentSets, const std::vector<DXMesh*>& attachmentMeshes,
                         const std::vector<DXTexturePack*>& objectTextures,
                         const std::vector<CharacterBone>* boneList);

    DXWindow window{0, 0};
    uint32_t refreshRate = 0;
    uint8_t vsync = 0;
    IDirect3D9* direct3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    D3DCAPS9 caps;
    DXDeviceEnumeration enumeration;
    DXDeviceSettings settings;
    DXCapsSummary capsSummary;
    D3DPRESENT_PARAMETERS presentParameters;
    IDirect3DVertexDeclaration9* vertexDeclaration = nullptr;
    DebugShapeRenderer* debugDraw = nullptr;
    DXTool* tool = nullptr;
    DXShaderEffect* terrainEffect = nullptr;  // one reference; dropped by the engine's shutdown
    uint32_t savedAmbient = 0;
    uint32_t lightCount = 0;
    uint8_t fullScreen = 0;
    uint8_t deviceLost = 0;
    int32_t multisampleType = 0;
    // Draws the vegetation passes count this frame.
    uint32_t frameDrawCounters[2] = {};
    float aspect = 4.0f / 3.0f;
    float pixelAspect = 1.0f;
    DXCursor* cursor = nullptr;
    // The interface ("interface" is a macro of the platform headers).
    DXInterface* ui = nullptr;
    DXFont* fontNormal = nullptr;
    DXFont* fontLarge = nullptr;
    IDirect3DCubeTexture9* cubeTarget = nullptr;
    DXSceneDepth* sceneDepth = nullptr;
    DXOcclusionQueries* occlusionQueries = nullptr;
    // "color.fx": handles[ColorEffectDrawSprite] the technique "DrawSprite",
    // handles[ColorEffectColor] the parameter "color".
    DXCompiledEffect* colorEffect = nullptr;
    // The HDR stage (the post-process object the frame switches); owned.
    DXHdr* hdr = nullptr;
    bool cursorShown = true;
    // Batch state of the mesh-set draws: the texture-set and mesh indices
    // of the previous batched draw (-1 none) and the mesh whose effect pass
    // is open (none: no open batch).
    int32_t lastTextureIndex = -1;
    int32_t lastMeshIndex = -1;
    bool batching = false;
    DXMesh* batchMesh = nullptr;

protected:
    // The device's answers that a loss turns on; tests script them.
    virtual HRESULT DeviceCooperativeLevel();
    virtual HRESULT DeviceReset();

private:
    HRESULT CreateCubeTarget();
    // Hooks for the shared objects made by other parts of the renderer.
    void CreateDebugDraw();
    void CreateOcclusionQueries();
    void OpenColorEffect();
    void ReleaseSharedObjects();

    // Set by OnDeviceLost when it entered the device lock; cleared when
    // ResetDevice leaves it. Main thread.
    bool lossLockHeld = false;
};
