// The world: the 3x3 grid of streamed sectors around the player, the zone
// data they are loaded from and the terrain queries over them.
//
// Created by the world loader thread on world entry and deleted by the
// engine when the world is left; after initialisation the main thread owns
// it. The sector slots are shared with the sector-move thread, the reader
// and worker threads and the loader under the locks below.
#pragma once

#include "core/critical_section.h"
#include "core/math/numeric.h"
#include "core/math/vector3.h"
#include "render/device_object.h"
#include "environment/lighting/post_process_desc.h"
#include "render/lights/entity_light.h"
#include "data/condition_table.h"
#include "entities/models/animation_library.h"
#include "entities/models/character_assets.h"
#include "environment/weather/precipitation_simulation.h"
#include "actions/timed/combat/combat_state.h"
#include "world/character_services.h"
#include "world/message_queue.h"
#include "world/object_services.h"
#include "world/read_write_lock.h"
#include "world/sectors/sector.h"
#include "world/sectors/sector_objects.h"
#include "world/terrain/terrain_bitmap.h"
#include "world/terrain/terrain_editing.h"
#include "world/zones/zone_file.h"
#include "entities/objects/object_mesh_lists.h"

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>
#include <utility>

class AlertList; class DXArborForest; class DXClouds; class DXPrecipitation; class DXSkyDome;
class DXTexturePack; class LowResTerrain; class PostProcessChain; class SnowCover;
class WorldEnvironment; class YClientState; class YorvuCelestialBody; class YorvuMoticController; class YorvuCreature; class YorvuMoon; class YorvuPlayer; class YorvuSun; class YorvuWater;
class GameOptions;
class YObject;
class YItemWindows;
class YNetSocket;
class YGameClock;
class Character;
class DXSkinMesh;
struct CharacterAppearance;
struct IDirect3DDevice9;
struct YPosition;

// The snapshot queue's interpolator, and the character list it seeds bases
// from.
class YorvuWorld final : public YorvuMessageQueue::Interpolator,
                         private YorvuMessageQueue::CharacterSource,
                         public PrecipitationCallbacks {
public:
    YorvuWorld();
    // Deletes the grid and move sectors under the write lock.
    ~YorvuWorld();
    YorvuWorld(const YorvuWorld&) = delete;
    YorvuWorld& operator=(const YorvuWorld&) = delete;

    // Per-frame update (main thread, engine lock held).
    void Update(float frameSeconds, YGameClock& clock);
    // The sector move, on the sector-move thread: loads the row or column
    // named by moveDirection into the move sectors, then sets pendingSwap.
    // False after "Invalid Sector Move".
    bool MoveSectors();

    // --- Zone files and terrain bitmaps ---
    // Loader or sector-move thread, holding what the streaming code holds.

    // Loads the sector of grid slot 0-8, or of move slot 0-2 when
    // moveSector is set, from its zone's files; its sector index must be set.
    // Holds the sector's access lock throughout. False after a reported
    // error (or when the slot is empty). A grid load puts the new forest
    // sector into the forest's list: a caller that holds a world lock took
    // the forest's lock first.
    bool LoadSector(int32_t slot, bool moveSector);
    // Ground and water levels from the ground-level bitmap; false after a
    // warning.
    bool SectorLoadGroundlevelsFromBitmap(int32_t sectorIndex, int32_t slot, bool moveSector);
    // Surface ids from the surface bitmap; false after a warning.
    bool SectorLoadSurfacesFromBitmap(int32_t sectorIndex, int32_t slot, bool moveSector);
    // Replaces the sector's water chunks (and their vertex buffer) from the
    // zone file. A missing or empty file leaves no chunks and the old buffer,
    // and is not reported.
    void SectorLoadZoneFile(int32_t sectorIndex, int32_t slot, bool moveSector);
    // The sector's zone and first zone cell by the world's dimensions.
    ZoneLocation LocateSector(int32_t sectorIndex) const;
    // Gives the slot's sector a new, empty forest sector of the world's
    // forest (none without one), deleting the one it had; registered with
    // the forest for a grid slot, not yet for a move slot. True.
    bool CreateForestSector(int32_t sectorIndex, int32_t slot, bool moveSector);

    // Builds the loaded sector's terrain render state whole (its height
    // stream, index buffers and blend tiles); the loader's thread, after the
    // sector's cells are read.
    void BuildSectorTerrain(YorvuSector& sector);
    // The terrain render state of the grid sector with that index, or null.
    // The caller holds a read hold or is the main thread.
    class DXTerrainSector* GridTerrain(int32_t sectorIndex) const;
    // Queues the one-cell strips of the sectors a swap brought together:
    // each kept sector's edge toward an incoming one, and each incoming
    // sector's edges toward all its neighbours (main thread, write lock held).
    void QueueSwapStrips(const int32_t from[GridSlotCount]);
    // Queues the one-cell strips along every edge the sector in the slot
    // shares with a grid neighbour: a sector is built before it is seated,
    // its edge vertices (on the neighbours' first cells) and edge normals
    // from its own cells, so they are rebuilt once the grid is whole.
    void QueueBorderStrips(int32_t slot);

    // --- Terrain height and cell queries ---
    // The caller holds the world read lock (and the sector lock where it
    // needs one) or is the main thread, which alone replaces sectors; the
    // queries that say so take the locks themselves. Levels are read as
    // value / 10, and as 0.0 outside the sector's arrays. A cell's corners
    // past the sector's far edge come from the grid neighbour on that side,
    // or from the sector's last cell at the grid's outer edge.

    // The grid slot holding the sector (slots 0 to 8 in order), or -1.
    int32_t FindGridSlot(int32_t sectorIndex) const;
    // Under a read hold, visits each occupied grid slot in order 0 to 8 with
    // that sector's access lock held, one sector at a time; visit(sector,
    // slot) returns false to stop. The caller holds no sector lock.
    template <typename Visit>
    void ForEachGridSector(Visit visit)
    {
        YReadHold hold(sectorsCS);
        VisitGridSectors(visit);
    }
    // The same visit for a caller that already holds sectorsCS for reading,
    // to keep work after the visit under the same hold.
    template <typename Visit>
    void VisitGridSectors(Visit visit)
    {
        for (int32_t k = 0; k < GridSlotCount; ++k) {
            YorvuSector* sector = sectors[k];
            if (sector == nullptr)
                continue;
            YSectorAccess access(*sector, k);
            if (!visit(*sector, k))
                return;
        }
    }
    // One step of carry per axis over a sector side of cellSize x
    // cellsPerSector units.
    void NormalizeLocal(int32_t& sectorIndex, float& x, float& z) const;

    // Ground height by the two-triangle rule; the position is normalised in
    // place first. 0.0 when its sector is not in the grid. surface gets the
    // id of the nearest cell corner, normal the triangle's unit normal.
    float GetTerrainHeight(YPosition& position, uint8_t* surface = nullptr,
                           YVector3* normal = nullptr);
    float GetTerrainHeightXZ(int32_t sectorIndex, float x, float z, uint8_t* surface = nullptr,
                             YVector3* normal = nullptr);
    // The same inside one grid slot for cell (cx, cz) and local (x, z).
    float GetSectorTerrainHeight(int32_t slot, int32_t cx, int32_t cz, float x, float z,
                                 uint8_t* surface = nullptr, YVector3* normal = nullptr);
    float GetCellGroundHeight(int32_t slot, int32_t cx, int32_t cz, float x, float z);
    // Ground height of a position as it is (not normalised); 0.0 when its
    // sector is not in the grid.
    float GetGroundHeight(const YPosition& position);
    // x or z outside [0, cellsPerSector) is replaced by its fallback, then
    // the position is normalised; 0.0 when not found.
    float GetGroundHeightOrFallback(int32_t sectorIndex, float x, float z, float fallbackX,
                                    float fallbackZ);
    // True when the ground half a unit ahead along the direction, or 45
    // degrees to either side, is above the position's height.
    bool IsGroundRisingAhead(const YPosition& position, float directionX, float directionZ);
    // GetGroundHeight without the read hold: takes each occupied slot's
    // access lock in turn while it compares the sector index and, in the
    // matching slot, computes the height. Any thread but a holder of a
    // sector lock.
    float GetHeightLocked(const YPosition& position);
    // Water level by the two-triangle rule on the water levels, after one
    // step of carry (NormalizeLocal); 0.0 when the sector is not in the grid.
    float GetWaterLevel(int32_t sectorIndex, float x, float z);
    // h00, h01, h10, h11 of cell cellIndex (cx x cellsPerSector + cz); a
    // ground corner in a missing sector is 0.0, a water corner in one is left
    // as it was.
    void GetGroundCorners(float corners[4], int32_t cellIndex, int32_t slot) const;
    void GetWaterCorners(float corners[4], int32_t cellIndex, int32_t slot) const;
    // cellsPerSector x cell x + cell z of the position after one step of
    // carry; -1 when its sector is not in the grid.
    int32_t GetCellNumber(const YPosition& position) const;
    // Cell number of (x, z) cells in the sector after one step of carry per
    // axis; slot gets the grid slot of the resulting sector or -1. -1 after
    // the warning "GetCellNumberWorld Out Of Range: " when the cell is still
    // outside the sector.
    int32_t GetCellNumberWorld(float x, float z, int32_t sectorIndex, int32_t& slot) const;
    // The ground part of a projectile's trace: marches from `from` toward
    // `to` in ceil(|to - from|) x 10 steps and stops at the first point whose
    // ground is above it: hit is that point and distance its horizontal
    // distance from `from`. False when no point is under ground (always for
    // equal ends, which have no step to take).
    bool TraceProjectileGround(const YPosition& from, const YPosition& to, YPosition& hit,
                               float& distance);

    // --- world object, initialisation, entry and reload ---
    // Loader thread. False only when the forest cannot be created (reported;
    // the world is left half built).
    bool Initialize(GameOptions& settings, int32_t clockSeason);
    // Surface textures of the season, the water texture, their mip fades.
    bool CreateSurfaces();
    // A surface texture's mip fade and its colour, when it has a texture.
    void FadeSurfaceTexture(int32_t id);
    // One tree model per known species; false without a forest.
    bool LoadBaseTrees();
    // Where precipitation lands at (x, z) in the player's sector: the higher
    // of ground and water. Always true.
    bool GetSurfaceHeight(float x, float z, float& height, bool withObjects) override;
    // The nearest contact of a segment (in sectorIndex's frame) with the
    // objects of the grid sectors, in that frame. Takes the read hold and
    // one sector lock at a time. False when nothing is hit.
    bool SegmentHitsObjects(int32_t sectorIndex, const YSegment& segment, YVector3& hit);
    // Before a reload: silences every world character.
    void StopCharacterSounds();
    // Deletes every world character; true.
    bool DeleteCharacters();
    // The idle animations every character model uses (after creation),
    // those of model set 0 entered into the animation table.
    bool LoadIdleAnimations();
    // Fills the game data's animation table: model sets 0 and 16 to 92 in
    // steps of 4, every named id below 6000 (set 0 from id 6), with the
    // frame count and stop frame of each file that loads.
    void LoadAnimationTable();
    // Loads the file into a temporary animation (from pack when given, else
    // the pack "Anim"): its frame count and the frame of its first hold
    // event (0 when none). False when it does not load.
    bool GetAnimationInfo(int32_t key, int32_t& frameCount, int32_t& stopFrame, const YTextLong& fileName,
                          class YPacker* pack = nullptr);
    // The nine grid sectors around the player, loaded (loader thread).
    bool CreateSectors();
    // The same after deleting the grid and clearing the move sectors (main
    // thread, world reload).
    bool RecreateSectors();
    // Every grid and move sector deleted under the write lock.
    bool DestroySectors();
    // The world's terrain creation, under the device lock: the grass with the
    // options' grass distance (each sector builds its own ground and water
    // when it loads). When the lock is not had in time it makes nothing, sets
    // terrainWaiting and is false.
    bool CreateTerrain();
    // Deletes the grass; true.
    bool ReleasePatches();
    // The post-process chain built under the device lock; when the lock is
    // not had in time, postProcessWaiting.
    void StartPostProcessChain();
    // The device work the world's creation and its water-level edits left
    // because the device lock was not had in time (the grass, the distant
    // land, the post-process chain, patches' water surfaces), done
    // once the lock is had. Main thread, in the frame of a loaded world with
    // a device that answers.
    void FinishWaitingDeviceWork();

    // The post-process chain's owner; rebuilt after a device reset.
    // Registered as a device object while the world lives.
    class PostProcessManager : public DXDeviceObject {
    public:
        explicit PostProcessManager(YorvuWorld* world_) : world(world_) {}
        ~PostProcessManager() override;
        // Deletes the chain and nulls the world's pointer.
        void OnLostDevice() override;
        // Builds the chain from the settings (device lock held).
        void OnResetDevice() override;
        YorvuWorld* world;
    };

    // The world move (main thread, once a frame while the player moved):
    // swaps loaded move sectors into the grid, detects a crossing and starts
    // the sector-move thread, drops far characters.
    void MoveWorld(int32_t zCells, int32_t xCells);
    // Removes every character more than one sector column or row from the
    // player, or more than 256 units away horizontally.
    void RemoveFarCharacters();
    // Under the frame/input lock: drops the id's queued snapshots, closes
    // its container windows, clears a selection that points at it, resets
    // its entry (kept for reuse) and takes its index out of the character
    // trees. False when no list character has the id.
    bool RemoveCharacter(uint32_t id);
    // The list index for a spawn of the id: its own entry, else the first
    // free one, else a new one at the end.
    int32_t AddCreature(uint32_t id);

    // Sun, moon, current body, sky dome and clouds from the game time.
    void UpdateSky(const YGameClock& clock);
    // A game master's "*" line from the chat input (main thread): the server
    // words first, then the words the client runs itself
    // (actions/console/gm_client_commands.cpp). Numbers of the client words
    // are read with atoi or atof, so a missing number is 0.
    void RunGMCommand(YTextLong line);
    // "*rs": reloads the renderer's "hdr.fx" and the precipitation's
    // "precipitation.fx", each when present.
    void ReloadEffects();
    // A player's slash line from the chat input (main thread): "/unstuck",
    // "/ignore", "/unignore", "/invite" or "/tinvite" (case ignored); true
    // for those words whatever came of them, false for any other and for an
    // invitation without a connection (actions/console/player_commands.cpp).
    bool RunPlayerCommand(const YTextLong& line);
    // The words that ask the server to act (actions/console/
    // gm_server_commands.cpp); false before the world is entered, without a
    // connection, or when the word sent and printed nothing.
    bool RunGMServerCommand(YTextLong line);
    // The server's, the console's or offline initialisation's weather. Any
    // thread: off the world's update thread the values are recorded and the
    // next Update (or ApplyPendingEnvironments) applies them, so device
    // objects are only made on the main thread.
    // False when serverWeather is 0 (nothing stored) or there is no
    // environment or sun.
    bool SetEnvironment(uint32_t realTimeLow, uint32_t realTimeHigh, YGameClock& clock,
                        float windStrength, float windRate, int32_t weatherValue, float cloudCover,
                        float cloudRate, int32_t precipitationType, float snowAmount, float snowRate,
                        uint8_t weatherFlag);
    // Applies the environments recorded off the update thread, oldest first
    // (main thread, engine lock held): by Update, and by world entry before
    // it looks for the sky.
    void ApplyPendingEnvironments(YGameClock& clock);

    // Steps of the per-frame update (main thread, engine lock held).
    // Under the frame/input lock: when the player has no death marker yet,
    // places it where the player fell and puts the player and the windows
    // into the death state; false otherwise.
    bool PlaceDeathMarker();
    // Advances the thrown objects (actions/timed/combat/thrown_objects.cpp).
    void UpdateProjectiles();
    // The active characters: far ones (more than a column or row from the
    // player's sector) removed, the others' bounds, last position and
    // collapse countdowns advanced.
    void UpdateCharacters(float frameSeconds);
    // Each light follows its owner (the player, a character or an item
    // object); a light whose owner is gone is switched off. The lights are
    // marked changed only when one moved or went off.
    void UpdateEntityLights();
    // Each looping animated mesh group steps a frame every 0.1 s.
    void AdvanceAnimatedGroups(float frameSeconds);
    // --- end of world object, initialisation, entry and reload ---

    // --- object collision, snapshots and falling trees ---
    // Snapshot playback (the queue's interpolator): main thread, called with
    // the queue's lock held. Both act on the character that the snapshot
    // names (by id, never by a list position) and leave out unchanged when
    // it is missing, has no model, rests or is held by a movement block;
    // otherwise they place it, fill out with its seven position fields and
    // move its list index in the character trees (read hold, one sector
    // lock at a time).
    void InterpolateCharacter(float t, const YMovementSnapshot& base, const YMovementSnapshot& front,
                              YPosition& out) override;
    void ApplyCharacterSnapshot(const YMovementSnapshot& front, YPosition& out,
                                const YorvuMessageQueue::Entry& entry) override;
    // The seed of a snapshot base: the displayed pose of the character.
    bool FindCharacter(uint32_t id, YorvuMessageQueue::CharacterPose& pose) const override;
    // The list character (an entry in use) with this id, or null; index
    // gets its list index (-1 when none).
    YorvuCreature* GetCharacterById(uint32_t id, int32_t* index = nullptr) const;
    // The list character at the index, or null (outside the list or free).
    YorvuCreature* CharacterAt(int32_t index) const;
    // Moves the list index to the character tree of the grid slot that
    // holds the character's sector (out of every other slot's tree). Takes
    // the read hold and each slot's sector lock in turn; the caller holds no
    // world lock.
    void PlaceInCharacterTrees(int32_t index, const YorvuCreature& character);
    // Removes the index from every grid slot's character tree (same locks).
    void RemoveFromCharacterTrees(int32_t index);
    // The grid slots whose character tree holds the list character with
    // the id (read hold taken).
    std::vector<int32_t> CharacterTreeSlots(uint32_t id);
    // The water and swimming rule of the playback: level, depth limit,
    // swimming or wading and the height; a splash when it starts to swim.
    void ApplyWaterState(YorvuCreature& character);
    // Pitch from the ground under the front and back of the local box along
    // the yaw (0 while swimming); nothing for an upright model.
    void ApplyGroundPitch(YorvuCreature& character);

    // --- entity lookups and death ---
    // Kinds 0 and 2: list characters; 13: never; 9: the sector objects;
    // any other: the item objects. Characters give their position and world
    // box, objects their position and world volume. Takes the read hold and
    // one sector lock at a time for objects.
    bool FindEntity(uint32_t id, int32_t kind, YPosition& position, YBoundingVolume& box);
    // Whether the player's world box widened by margin meets the box (moved
    // into the player's sector frame), or, for an empty box, whether the
    // position is within margin of the player (any position of sector 0 is).
    bool IsPlayerNear(const YPosition& position, const YBoundingVolume& box, float margin) const;
    // FindEntity, else the fallback position with an empty box; then
    // IsPlayerNear.
    bool IsPlayerNearEntity(uint32_t id, int32_t kind, const YPosition& fallback, float margin);
    // Request 141 for the local player; false without a way to send.
    bool SendDieRequest();
    // --- end of entity lookups and death ---
    // The playback's clock: snapshotClock, or the system timer.
    uint32_t SnapshotTime() const;
    // --- end of object collision, snapshots and falling trees ---

    // --- segment queries and the water line ---
    // The forest sectors' segment tests, set by the engine (the tree runtime
    // lives outside the portable world). Each is asked for one grid sector
    // with the segment in that sector's frame; false when the sector has no
    // forest or nothing was met. Null hooks find nothing.
    struct TreeQueryHooks {
        // The nearest tree instance hit inside the box the segment spans:
        // hit point, second point, model and instance.
        bool (*pick)(YorvuSector& sector, const YSegment& segment, YVector3& hit, YVector3& second,
                     class DXArbor*& model, int32_t& instance) = nullptr;
        // The nearest contact of the segment (the body's sweep `sweep`) with
        // a tree collision shape in the cells it crosses.
        bool (*collide)(YorvuSector& sector, const YSegment& segment, const YSegment& sweep,
                        YVector3& contact, YVector3& normal, int32_t& instance) = nullptr;
        // Marks the model's tree instance felled (later picks pass it by)
        // and describes it; false when the sector holds no such tree.
        bool (*fell)(YorvuSector& sector, const class DXArbor* model, int32_t instance, YFelledTree& tree) = nullptr;
    };

    // Sets each point's y: with groundOnly the terrain height, otherwise the
    // standing height over the slot's objects; x and z are in the local
    // player's sector frame. Takes the read lock and the slot's sector lock.
    void SampleHeights(YVector3* points, int32_t count, int32_t slot, bool groundOnly);
    // The tree hit nearest to the segment's start over the nine grid sectors
    // (those with skipTrees set left out). segment, hit and second are in the
    // frame of sector sectorIndex; hitSector gets the sector of the tree.
    // Outputs are written only on a hit. The caller holds the read lock and
    // no sector lock: each sector's lock is taken in turn.
    bool PickTree(int32_t sectorIndex, const YSegment& segment, YVector3& hit, YVector3& second,
                  int32_t* hitSector = nullptr, class DXArbor** model = nullptr,
                  int32_t* instance = nullptr);
    // The nearest tree collision over the nine grid sectors, as PickTree;
    // contact comes back in sectorIndex's frame.
    bool CollideTrees(int32_t sectorIndex, const YSegment& segment, const YSegment& sweep,
                      YVector3& contact, YVector3& normal, int32_t& instance);
    // The flight of a thrown object from `from` to `to`: the first point
    // under ground, an object of the slot's drawn lists met nearer (by
    // horizontal distance), and last a character whose ellipse holds `to`
    // (hit = to, characterId its id; a later character overrides). hit is
    // written only when something was met, characterId is 0 unless a
    // character was. Equal ends only test the characters. The caller holds
    // the read lock and the slot's sector lock.
    bool TraceProjectile(int32_t slot, const YPosition& from, const YPosition& to, YPosition& hit,
                         uint32_t& characterId);
    // The line where the water surface crosses the camera's near plane, as
    // points (u, v, 0) of the near rectangle (u left to right, v bottom to
    // top), sorted by u with end points at u = 0 and u = 1. (0, 1, 0),
    // (1, 1, 0) when the whole rectangle is under water; empty when it is
    // wholly above or the rectangle is degenerate. view is in the local
    // player's sector frame. Main thread.
    void ComputeWaterLine(const YMatrix4& view, float nearDistance, float fieldOfView, float aspect,
                          std::vector<YVector3>& line);
    // Appends the two ends of each piece of water-surface triangle inside the
    // near rectangle c0 (bottom left), c1 (bottom right), c2, c3 (top left),
    // in rectangle coordinates, for the cells under the rectangle.
    void CollectWaterLinePoints(const YVector3 corners[4], std::vector<YVector3>& points) const;
    // --- end of segment queries and the water line ---

    // --- server messages: characters ---
    // The dispatcher's handlers (under the lock its rows name). A message is
    // whole, header included, of size bytes; one too short for the fields a
    // handler reads changes nothing. Each returns false, changing nothing,
    // when no world character (or, where it says so, the local player) has
    // the id. Effects of the model, animation, sound and panel layers are
    // kept as the values they would start from.

    // Bytes of one movement snapshot record (105 at +12, 106 from +16).
    static constexpr uint32_t SnapshotRecordSize = 68;
    // Bytes of the spawn message up to its last field (the hidden flag).
    static constexpr uint32_t SpawnFieldsLength = 445;

    // 102: a character within 256 units (horizontally) of the local player
    // takes an entry of the character list (AddCreature), is placed on the
    // ground when its y is 0 or below, gets its model, takes over a towed
    // object, goes into the character tree of its sector under its list
    // index and gives the snapshot queue that index.
    bool ServerCharacterSpawn(const uint8_t* message, uint32_t size);
    // 105 (the record at +12) and one record of 106: queued for the list
    // character with the id (rider id stored); an unknown id asks the
    // server for the character (request 103), once per id until it arrives
    // or CharacterRequestRetryMs pass. Nothing without a local player or
    // beyond 256 units, where ServerCharacterMove removes the character.
    bool ServerCharacterSnapshot(const uint8_t* message, uint32_t size);
    bool ServerCharacterMove(const uint8_t* record, uint32_t size);
    // 13: character name of the local player, or character and display
    // name of a list character.
    bool ServerCharacterName(uint32_t id, const YTextShort& name);
    // 110: tribe id, name (32) and title (16) of the player or a list
    // character; a changed tribe id of the player refreshes the social
    // window.
    bool ServerCharacterTribe(const uint8_t* message, uint32_t size);
    // 60: gauges of the player (pairs, value, age, player flag) or of a list
    // character (pairs, value, scale, display name).
    bool ServerCharacterGauges(const uint8_t* message, uint32_t size);
    // 56: a list creature's status; a changed pet order of the player's
    // active pet sends the pet order.
    bool ServerCreatureStatus(const uint8_t* message, uint32_t size);
    // 57: pet owner id and name.
    bool ServerPetOwner(const uint8_t* message, uint32_t size);
    // 58: the display name, unless empty.
    bool ServerDisplayName(const uint8_t* message, uint32_t size);
    // 156: the whole condition table of the player or a list character.
    bool ServerCharacterConditions(uint32_t id, const ConditionTable& table);
    // 164: rider mounts mountId (0: dismounts), the towed object passing
    // between rider and mount. The local player's own mount messages are
    // dropped with "This pet is unconscious." while its active pet is.
    // False when the rider is neither the player nor a list character.
    bool ServerCharacterMount(uint32_t riderId, uint32_t mountId, int32_t mountKind);
    // 101: a non-zero value plays the hit reaction; the player's combat
    // timer restarts.
    bool ServerCharacterHit(uint32_t id, int32_t value);
    // 159: revival of the player (death marker deleted, windows reopened)
    // or a list character (death animations stopped).
    bool ServerCharacterRevive(uint32_t id);
    // 139: death with the death timer and the body time; 140: a list
    // character restored to full health.
    bool ServerCharacterDied(uint32_t id, float deathTimer, float bodyTime);
    bool ServerCharacterRestored(uint32_t id);
    // 209: the hidden flag of the player or a list character.
    bool ServerCharacterHidden(uint32_t id, uint8_t hidden);
    // 210: ends the character's held loops; request 210 when sendRequest
    // and there is a socket.
    bool StopCharacterLoops(uint32_t id, bool sendRequest, int32_t value, int32_t extra);
    // 211: the character's effects end.
    bool ClearCharacterEffects(uint32_t id);
    // 134: an animation with its play values, action count and target class.
    bool ServerCharacterAnimation(uint32_t id, int32_t animation, int32_t loops, uint8_t hold,
                                  float timeScale, float fadeIn, float fadeOut, int32_t startFrame,
                                  int32_t actionCount, int32_t targetClass);
    // 219 and the local callers.
    bool PlayCharacterAnimationEx(uint32_t id, int32_t animation, bool sendRequest, int32_t loops,
                                  bool hold, float timeScale, float fadeIn, float fadeOut,
                                  int32_t startFrame);
    // 135: stops the animation with this key.
    bool StopCharacterAnimation(uint32_t id, int32_t animationKey);
    // --- the local player's timed action (actions/timed/) ---
    // Frame seconds above this count as this much.
    static constexpr float MaxActionFrameSeconds = 0.15f;
    // A confirmed felling or terraforming repeats its request at most this
    // often (frame seconds) until message 112 comes.
    static constexpr float ActionResendSeconds = 0.2f;
    // 112: cancels with request 146 when the player moved since the check;
    // else the starter of the action (a skill, 82 hiding, -1 a use code).
    bool StartAction(int32_t action, int32_t useCode, int32_t id, float value);
    // 113 and the local callers: the player's use timer, the pending action
    // (request 146 when active), the hand objects shown, the use target;
    // a seated or resting player stands; true.
    bool InterruptAction();
    // Once a frame from the player's update (frame seconds capped at
    // MaxActionFrameSeconds); true when a completion happened.
    bool AdvanceAction(float dt);
    // Request 147; request 111 with its fields.
    bool SendActionDone();
    bool SendActionRequest(uint8_t flag, int32_t action, int32_t value, float extra);
    // Use codes 111-116: request 147 and the record cleared.
    bool FinishAgricultureAction(int32_t useCode);
    // The player's own hand items back on the model (slots 33 then 32).
    bool RestoreHandItems();
    // Checks (slot commands): begin the record and ask the server.
    bool BeginFishing();
    bool BeginForaging();
    bool BeginScavenging();
    bool BeginSearch(int32_t skill, const char* refusal);
    bool BeginGathering(int32_t resource);
    bool SendFishingCast();
    bool SendGatherRequest(int32_t resource);
    // Request 148: water is drunk as use code 200; no record.
    bool SendGatherTarget();
    // Starters (message 112): the countdown of the record a check began.
    bool StartFishing();
    bool StartForaging();
    bool StartScavenging();
    bool StartGathering();
    bool StartSpying();
    // The use completions of cooking, crafting and construction (70, 100,
    // 122-131); false for any other code.
    bool FinishUseStep(int32_t useCode);
    // --- use actions, felling, plowing and terraforming
    // (actions/timed/use/): main thread under the engine lock ---
    // Message 112 with action -1: the starter of the use code; false when
    // it refused or the code has none.
    bool StartUseAction(int32_t useCode, int32_t id, float value);
    // The named starters of the use codes; those that serve several codes
    // take the code.
    bool StartPickUp(int32_t useCode);
    bool StartDestroy(int32_t useCode);
    bool StartHandleItem(int32_t useCode);
    bool StartOpen();
    bool StartPermissions();
    bool StartEat(float seconds);
    bool StartDrink();
    bool StartFill();
    bool StartEmpty(int32_t useCode);
    bool StartBarrel(int32_t useCode);
    bool StartSkin(int32_t useCode);
    bool StartGut(int32_t useCode);
    bool StartDissect();
    bool StartTame();
    // Use code 57, from the pet feed window.
    bool StartFeedAnimal();
    bool StartChop(int32_t useCode);
    bool StartChopFirewood();
    bool StartSetFire();
    bool StartExtinguish();
    // Code 110 with the clearance of message 112: the record and countdown
    // begin before the checks, so a refusal's interrupt sends request 146.
    bool StartPlantTree(float clearance);
    // Codes 111-116: the crop checks, then the animation.
    bool StartAgriculture(int32_t useCode);
    bool StartAgricultureAnimation(int32_t useCode);
    bool StartTimedUse();
    bool StartDrinkRiver();
    bool FinishEat();
    bool FinishButchering();
    bool FinishToolWorkAction();
    bool FinishDissect();
    // Use code 128: false (with its alert and chat line) when something
    // rests on the selected object or creature.
    bool CanDismantleSelected();
    // Checks of the slot commands: true when request 111 was sent.
    bool BeginFelling();
    bool BeginPlowing();
    bool BeginTerraforming(int32_t mode);
    bool StartFelling();
    bool StartPlowing();
    bool StartTerraforming();
    bool SendLoggingDone();
    bool SendPlowDone();
    bool SendTerraformDone();
    bool SendLoggingProgress();
    bool SendTerraformProgress();
    // The brushes centred on the pending record's position.
    bool ApplySurfaceBrush(int32_t size, int32_t surface);
    bool ApplyTerraformBrush(bool roundBrush, int32_t size, float amount, float blend, float heightLimit,
                             int32_t targetKind, float& uneven);
    // Tool-belt entry e's tool in the right hand (entry 1 in its working
    // placement); false when the entry is empty or out of range.
    bool ShowToolBeltItem(int32_t entry);
    // The refusal on the alert list for 3000 ms; with toChat also a System
    // line of the chat and the client log.
    void ShowActionRefusal(const YTextLong& text, bool toChat);
    // The engine's windows the use starters open (set by the engine; null:
    // none opens).
    class YUseActionServices* useActionServices = nullptr;
    // --- end of use actions ---
    bool SendFishingDone();
    bool SendForagingDone();
    bool SendScavengingDone();
    bool SendGatherDone();
    // 112 with action 82: the player's own hidden value, or another
    // character's seen through the player's perception (its opacity).
    bool UpdateHiding(uint32_t id, int32_t value);
    // Resting poses; true when something was played or stopped.
    bool SitOnGround();
    bool SitOnSeat();
    bool LieDown();
    bool StandUpForJump();
    // Set by a gather of resources 4, 18, 24-26, 28: the gather slots refill
    // at the next frame. Main thread.
    uint8_t gatherRefresh = 0;
    // --- end of server messages: characters ---

    // --- character models, meshes and appearance ---
    // A new model for a model name and looks from its ".actor" description
    // (the loose file, the "Character" pack entry, then the human one of the
    // same gender; a name that is empty or not plain only the human one):
    // body-part meshes, skeleton, idle animation playing. Null without a
    // description or when a body-part mesh is missing. The caller owns the
    // model. Takes no lock of its own (the tables lock themselves).
    Character* GetCharacter(const char* modelName, const CharacterAppearance& appearance);
    // Which looks a loaded model gets: eyes, head, hair and beard (in that
    // order) when the creature class is 50000 or the class id 0, or the
    // eyes alone (the offline player).
    enum class CreatureLooks : uint8_t { ByClass, EyesOnly };
    // The one way a creature gets its model (spawns, the select screen's
    // characters, the offline player): GetCharacter from its model name and
    // looks, kept as its model, its skin colour applied, then the looks.
    // False leaves it without a model.
    bool LoadCreatureModel(YorvuCreature& creature, CreatureLooks looks = CreatureLooks::ByClass);
    // The shared character mesh and texture-set tables (characterAssets).
    int32_t FindCharacterMesh(const YTextShort& name, int32_t textureNumber, bool tween, bool warnIfMissing);
    bool LoadCharacterMesh(const YTextShort& name, int32_t textureNumber, bool tween, bool warnIfMissing);
    int32_t FindCharacterTextureSet(const char* name);
    bool LoadCharacterTextureSet(const char* name);
    // The character mesh table and the character texture-set table as they
    // are now, for DrawCharacter: the draw holds no table lock while reader
    // threads append, and the entries never move or go.
    void CopyCharacterTables(std::vector<DXSkinMesh*>& characterMeshes,
                             std::vector<DXTexturePack*>& characterTextureSets) const;
    // Head, hair and flat hair, beard and eyes of the creature's model from
    // its looks: -1 when records were set (or, doing nothing, when there is
    // no model), 0 when the item is off (a beard also for gender 1).
    int32_t SetCharacterHead(YorvuCreature& creature);
    int32_t SetCharacterHair(YorvuCreature& creature);
    int32_t SetCharacterBeard(YorvuCreature& creature);
    int32_t SetCharacterEyes(YorvuCreature& creature);
    // Creatures by entity id: the select-screen characters (through the
    // character services), the local player, then the world characters.
    YorvuCreature* FindCreature(uint32_t entityId);
    // Index of the world character with the id, or -1.
    int32_t FindWorldCharacterIndex(uint32_t entityId) const;
    // The loaded animations (animationLibrary).
    int32_t FindOrLoadAnimation(int32_t key);
    int32_t LoadAnimationByKey(int32_t key);
    // Starts animation id on the creature's model with its set's key, the
    // rider and mount variants and the play parameters; false without a
    // model or an animation.
    bool StartCharacterAnimation(YorvuCreature* creature, int32_t animation, int32_t loops, bool hold,
                                 float timeScale, float fadeIn, float fadeOut, int32_t startFrame);
    // Time scale 1.0, fades 0.1 s, not held; request 132 sent when found.
    bool PlayCharacterAnimation(uint32_t id, int32_t animation, int32_t loops);
    // Plays once, fade-in 0.1 s, no fade-out; request 132 sent when found.
    bool PlayStanceAnimation(uint32_t id, int32_t animation);
    // The playing speed of an animation (key id + 10000 for gender 1).
    bool SetCharacterAnimationSpeed(uint32_t id, int32_t animation, float timeScale);
    // 211: a world character's held loops are let go; true when found.
    bool ServerReleaseLoops(uint32_t id);
    // Request 211 for the local player.
    bool SendReleaseLoops();
    // Ages the loaded animations and unloads those unused for 60 s (main
    // thread, engine lock held).
    void UnloadIdleAnimations(uint32_t elapsedMs);
    // A model that may hold the animation plays it: the local player's, the
    // first characterCount list characters' and the other models the
    // character services list (the select screen's).
    bool IsAnimationInUse(const CharacterAnimation* animation, int32_t characterCount);
    // Sends a request record through socket; false without one.
    bool SendRequest(const void* record);
    bool HasRequestSocket() const;
    // Request 79 for the scheme; false, whether sent or not
    // (actions/timed/unlearn_scheme.cpp).
    bool SendUnlearnScheme(uint32_t schemeId);
    // --- end of character models, meshes and appearance ---

    // --- server messages: objects, inventory and containers ---
    // Until the object layer exists the world owns the objects the server
    // places (serverObjects), files them in the slot tables (slotObjects:
    // the sector objects of message 45 in sectorObjects, item-backed objects
    // in itemObjects) and in per-sector trees (ObjectTree), and keeps the
    // local player's item records. The callers hold the engine lock (the
    // dispatcher's cases take it for every message here); the handlers take
    // the read hold and one sector lock at a time, never the write lock.

    // Message 45, one 44-byte record (+0 id, +4 class id, +8 kind, +12 x, y,
    // z, +24 pitch, yaw, roll, +36 scale, +40 state byte): creates the sector
    // object, or moves the one with that id, in the grid sector with the
    // index. False for a sector not in the grid or a short record.
    bool ServerObjectAdd(int32_t sectorIndex, const uint8_t* entry, size_t size);
    // Message 46: removes the sector object with the id from the first slot
    // that holds it: its mesh references released, its id out of the slot's
    // table, id list and tree, the selections that show it cleared (with the
    // player's use target and the use menu, ClearSelections). False when
    // none does. The caller also holds the frame/input lock.
    bool ServerObjectRemove(uint32_t objectId);
    // The sector object of a message 45 record (entities/objects/): reset,
    // filled from the record and its class (display name, LOD and ColName
    // sets), its volumes from the sets' upright bounds, transformed. Takes
    // no lock of its own and no mesh reference.
    void BuildSectorObject(YObject& object, int32_t sectorNumber, const struct SectorObjectRecord& record);
    // Item-backed objects (entities/objects/). Each sector's table owns
    // its objects by item id; a removed or moved-away object is deactivated
    // in place (unloaded, id and class 0) and revived by the next update of
    // the id in that sector. The callers hold the engine lock.
    //
    // Lock order of these paths: the engine lock (the caller's), the
    // frame/input lock (taken by ServerObjectPlace, ServerObjectUpdate and
    // RemoveWorldObject before anything else), the read hold, one sector
    // lock at a time. The deactivation inside takes no lock of its own.

    // Message 47: an item dropped into the world. Its ground height, the
    // placement check, one sector step of carry; then the object moves
    // (MoveObject) or is made (UpdateObject, then the draw lists re-sorted),
    // and request 48 reports where it came to rest. An item without
    // physical form (second state byte 0) gives "Object ID: <class> is not a
    // valid physical world object." and false.
    bool ServerObjectPlace(const struct ItemRecord& item, const YPosition& position, float scale);
    // Messages 49 and 50 (each record): UpdateObject with the placement
    // state and the effect; "Object: <class> is not a valid physical world
    // object." for an item without physical form. The lights and the fall
    // are the dispatcher's.
    bool ServerObjectUpdate(const struct ItemRecord& item, const YPosition& position, float scale,
                            int32_t placementState, int32_t effectId);
    // Creates or updates the object of the item in the grid slot of the
    // position's sector: a loaded copy in another slot is deactivated
    // there, the object is filled from the item (SetObjectFromItem; false
    // removes it), placed, thrown (thrown kind 34), given its attached
    // children or its facility sign, bounds, tree entry and ground offset,
    // and with withEffect the particle effect. False when the sector is not
    // in the grid or LOD 0 is missing. The caller holds the frame/input
    // lock.
    bool UpdateObject(const struct ItemRecord& item, const YPosition& position, float scale,
                      int32_t placementState, int32_t effectId, bool withEffect);
    // A new empty object with the id in the slot's table; true. The caller
    // holds the read hold and the slot's sector lock.
    bool AddWorldObject(int32_t slot, uint32_t id);
    // Reset, the item's fields, meshes and mesh references, loaded; false
    // with "Unable to Reset Motic for entity: <id> classID: <class>" when
    // LOD 0 is missing. An object that was loaded first lets go of the
    // mesh references it held.
    bool SetObjectFromItem(YObject& object, const struct ItemRecord& item);
    // Moves the loaded object with the id (its sector, point and angles; it
    // stays in its table and tree); false when no grid slot holds it.
    bool MoveObject(uint32_t id, int32_t sector, const YVector3& point, const YVector3& angles);
    // The loaded object's position and its placement state; 0, out
    // untouched, when no grid slot holds it.
    int32_t GetObjectPosition(uint32_t id, YPosition& out);
    // Message 51: container and town windows bound to the id close, the
    // id's lights are switched off, and the loaded object with the id is
    // taken out of its sector's tree and deactivated in every slot. False
    // when none was loaded.
    bool RemoveWorldObject(uint32_t id);
    // An update found the object loaded in another slot: it is deactivated
    // there, taken out of that sector's tree, and the owner's lights are
    // marked free. The caller holds the frame/input lock, the read hold and
    // the slot's sector lock. False for an object that is not loaded.
    bool DeactivateObject(YObject& object, int32_t slot);
    // Value 1: a falling-tree controller for the object joins
    // motionControllers; true. Any other value: false.
    bool StartFallingTree(uint32_t objectId, int32_t value);
    // Message 53 (and lights of placed objects): the owner's light, else a
    // free one, is set with EntityLight::Set; a range above 0 switches it
    // on. Without a record to reuse a new one is made only for a range above
    // 0. colour is red, green, blue, alpha, each 0 to 255. True.
    bool SetEntityLight(uint32_t entityId, uint8_t characterBound, const float colour[4], float range, float fade);
    // Message 54 (and request 54 when send is set and the target was
    // found): the character's (characterFlag set) or object's effect is
    // deleted and, for an effect number other than 0, effect n built in its
    // place. The local player's effect changes but gives false and sends
    // nothing; an object the player carries follows its drawn place. False
    // when nothing has the id (character_effects.cpp).
    bool SetCharacterEffect(uint32_t entityId, int32_t effect, uint8_t characterFlag, int32_t send);
    // Effect n from "fx_" + n (three digits at least) + ".effect" of the
    // pack "Scripts", made the target's effect; nothing without the script.
    void CreateCharacterEffect(YorvuCreature* creature, int32_t effect);
    void CreateObjectEffect(YObject* object, const YVector3* offset, int32_t effect);
    // Delete the target's effect, if any; true.
    bool RemoveCharacterEffect(YorvuCreature* creature);
    bool RemoveObjectEffect(YObject* object);
    // The carried slots of the player's model whose objects' effects are
    // advanced and drawn: those the effect message can reach.
    static constexpr int32_t CarriedEffectSlots[6] = {26, 27, 28, 32, 33, 31};
    // Advances the effects of the local player's carried objects and the
    // objects of the nine sectors by a frame, deleting those that ended
    // (main thread, engine lock held). The player's own effect is left to
    // its model step.
    void UpdateObjectEffects(float frameSeconds);
    // The world's wind the effects move with; null without an environment.
    const YVector3* EffectWind() const;
    // Construction sites (entities/construction/). Message 55: re-checks
    // the local player's sites within 36 units (x, z) and 2048 (y) of the
    // place and sends request 82 for each whose state changed. Under the
    // engine lock; takes the read lock and all nine sector locks in slot
    // order, and sends after releasing them.
    void ServerReseatObjects(const YPosition& place);
    // The same for the one site with the id (any owner's when forced): its
    // new placement state, 0 when no such site is loaded.
    int32_t ReseatObject(uint32_t id, bool force);
    // The local player's id, 0 without a player.
    int32_t LocalPlayerId() const;
    // The placement state of one construction site from its probes against
    // the support candidates of the slots and the ground. The caller holds
    // the read lock and all nine sector locks and has filled each slot's
    // support candidates.
    int32_t ReseatSite(const YObject& object);
    // Whether the slot's sector is the object's or a neighbour across an
    // edge within 64 units of it.
    bool SectorMayHoldSupport(const YObject& object, int32_t slot) const;

    // The local player's items (entities/inventory/). The item windows are
    // poked through ItemWindows() after every change. Slots and positions
    // from the server are checked against the 37 slot records, the 10
    // container records and each container's capacity (at most 64): an
    // item outside them changes nothing.

    // Message 119: an item into a slot of a character. Worn items (equipment
    // slot below 20) go through ShowEquipment ("Character not Found!" in the
    // log and false when it fails). For the local player a bag (slots 26 to
    // 30) adds its capacity to the free container places, a container slot
    // (26 to 31, 34) sets up its container record and the slot record takes
    // the object's ids and the item's values; then the windows. True.
    bool ServerInventoryAdd(uint32_t characterId, const struct ItemRecord& item);
    // Message 120: the item leaves the slot (warning "Invalid entityID in
    // ServerInventoryRemove" for item id 0). For the local player a bag's
    // free places leave the free total and its container is cleared, the
    // slot record cleared and the windows reset.
    bool ServerInventoryRemove(uint32_t characterId, int32_t itemId, int32_t slot);
    // Message 122: a new quantity for the local player's carried item in
    // slot 26, 27, 28, 32, 33 or 31 (searched in that order). False when
    // none holds the item.
    bool ServerCarriedItemValue(uint32_t characterId, int32_t itemId, int32_t value);
    // Message 123: as message 119, the slot record taking the whole item.
    bool ServerInventorySet(uint32_t characterId, const struct ItemRecord& item);
    // Message 124: the item into position `position` of the player's
    // container record with the id. False with a warning for item id 0
    // ("Invalid entityID on ServerContainerAdd"), an unknown container or one
    // without a window ("Container Not Found on ServerContainerAdd"); false,
    // nothing changed, for a position outside the container's capacity.
    bool ServerContainerAdd(const struct ItemRecord& item, int32_t containerId, int32_t position);
    // Message 125: the item leaves every container record that holds it
    // (warning "ServerContainerRemove calling non existing item" when none).
    bool ServerContainerRemove(int32_t itemId);
    // Message 126: the quantity of the item at its first place in the
    // player's containers. False when none holds it or its container has no
    // window.
    bool ServerContainerItemValue(int32_t itemId, int32_t value, uint8_t flag);
    // Message 163 with the count items (840 bytes each) that itemsSize
    // holds. Kinds 0 to 2 fill the loot inventory by the items' slots (0 to
    // 36), kind 13 hands the items to the construction-site window, other
    // kinds fill the external container record that holds the id, else a
    // free one, by the items' slots (within its capacity): "You have four
    // containers already open." for 3000 ms and false when all four hold
    // other containers.
    bool ServerContainerOpen(int32_t containerId, int32_t classId, int32_t kind, int32_t capacity, int32_t a,
                             int32_t b, const YPosition& place, int32_t count, const uint8_t* items,
                             size_t itemsSize, uint8_t value, const YTextShort& name);
    // After message 120: when the crafting window is open, its pieces after
    // the first whose items the player no longer has are emptied. True when
    // the window is open.
    bool RefreshCraftSlots();
    // Whether the item is in one of the 37 slot records or in a container
    // record whose id is not 0.
    bool PlayerHasItem(int32_t itemId);
    // A worn item (equipment slots 0 to 19) shown on the creature's model
    // (entities/equipment/equipment_visuals.cpp): its mesh by class name
    // ("_f" for female models), texture and mask sets, colour, and the body
    // parts it covers. The slot, or -1 when the creature, its model, the
    // class name or the mesh is missing, or the mesh names no slot from 0
    // to 19. The local player's slot record follows.
    int32_t ShowEquipment(uint32_t entityId, const struct ItemRecord& item);
    // Takes the item's mesh off the model and uncovers its parts; the slot
    // it came from, 0 when none held it.
    int32_t HideEquipment(uint32_t entityId, int32_t itemId);
    // A hidden player (hidden value not -100) asks to leave hiding:
    // request 111 {0, 82}; false otherwise.
    bool SendAction82Request();
    // The actions subsystem's operations on the local player
    // (world_actions.cpp): the timed action's progress, the landing report
    // (request 111, sub-action 83), the hand items' refresh, the attacks and
    // the crafting and cooking starts.
    void SendPlayerReport83(float drop, int32_t state);
    void RefreshHandItems();
    bool BeginAttack(int32_t hand);
    bool StartAttackAnimation(int32_t phase, int32_t hand);
    void ReleaseAttack(int32_t hand, bool thrown, int32_t argument);
    void SendAttack(int32_t hand);
    void SendPlayerOffsetPosition();
    void BeginCraftAction();
    void BeginCookAction();
    // --- construction, crafting and cooking steps (actions/timed/crafting/) ---
    // The windows' construction command (121 place the selected scheme,
    // 127 build the open site, any other code its starter); false on a
    // refusal or without a scheme or site.
    bool CompleteConstruction(int32_t code);
    // The starter of codes 121-127, 130 and 131 (message 112 and the
    // command's last step) and the completion of 122-131.
    bool StartConstructionAction(int32_t code);
    bool FinishConstructionAction(int32_t code);
    // The cooking and crafting windows' starts; the steps the player's
    // update runs when one is due; their completions (use codes 70, 100).
    bool StartCooking();
    bool StartCraft();
    void StartCookStep();
    void StartCraftStep();
    void SendCookRequest();
    void SendCraftStepRequest();
    // List 1 the selected construction scheme, else the crafting one; false
    // with "Please select a scheme to unlearn." when none is selected.
    bool CanUnlearnScheme(int32_t list);
    // The use codes these steps start (70, 100, 121-131); false for any
    // other code.
    bool StartCraftingUse(int32_t useCode);
    // Once a frame from the player's update: the crafting step when due
    // while a count remains, the cooking step when due once armed.
    void RunDueSteps();
    // The point distance ahead of the player along its yaw, at its height,
    // with its angles, carried into its sector and rounded (RoundPlacement);
    // false without a player.
    bool GetPlacementAhead(float distance, float angleStep, YPosition& placement);
    // True when no placed object (kind 14 aside) overlaps the class's bounds
    // at the placement; else false with the first one's name (defaultName
    // when it has none), id and position.
    bool FindPlacementBlocker(int32_t classId, const YPosition& placement, const char* defaultName, char name[64],
                              int32_t& id, YPosition& where);
    // The group of the site re-seated on the ground: its placement state.
    int32_t ReseatGroupObjects(int32_t objectId, bool checking);
    // The open site's placement state (0 invalid, 1 a construction beneath
    // unfinished, 2 valid) and position; 0 when it is not loaded.
    int32_t CheckSiteLocation(int32_t siteId, YPosition& where);
    // Set by the engine (ConnectWorldServices); null in a world without one.
    class YCraftingServices* craftingServices = nullptr;
    // --- melee swings, parries, attacks and thrown objects (actions/timed/combat/) ---
    // A mouse press in combat mode with hand 0 (left arm) or 1.
    bool SwingWeapon(int32_t hand);
    // Direction 4: the mouse's movement decides.
    bool PlaySwingAnimation(int32_t hand, bool bothHands, int32_t direction);
    bool StartParry(int32_t mode, int32_t hand);
    // Request 211 for the local player.
    bool SendCombatPoseEnd();
    // The swing's progress, once a frame from the player's update; at its
    // end the attack, the shot or (on a stop) request 211.
    void UpdateSwing(float frameSeconds);
    // Set by the engine (ConnectWorldServices); without it nothing swings.
    class YCombatServices* combatServices = nullptr;
    // Request 52 sent per thrown object (UpdateProjectiles).
    YThrownReports thrownReports;
    // --- end of the steps and swings ---
    // The windows that show items: itemWindows, or none at all for a world
    // without an engine.
    YItemWindows& ItemWindows();

    // The item-backed or sector object with the id in the grid, and its slot;
    // null when no slot holds it. The caller holds the engine lock.
    YObject* FindServerObject(uint32_t objectId, bool itemObject, int32_t* slot = nullptr);
    // The sector tree of the item-backed or sector objects of a sector; null
    // before the sector's first object. The caller holds the engine lock and
    // the sector's access lock.
    const class Quadtree* ObjectTree(int32_t sectorIndex, bool itemObjects) const;
    // --- end of server messages: objects, inventory and containers ---

    // --- object meshes (entities/objects/object_meshes.cpp) ---
    // The mesh sets of world, sector and carried objects in meshLists. Under
    // the engine lock, on the thread of the handler that holds it.

    // LOD 0 to 3 of the class's object mesh (name: class name, number,
    // season, variant, "_lod1" to "_lod3"), found or loaded into lods; false
    // when the class has no client class name or LOD 0 is missing (warning
    // "Missing LOD 0 For Mesh: " + name, LOD 1 to 3 left as they were).
    // Without single detail a missing LOD 1 to 3 takes the level before it.
    bool LoadObjectMeshLods(int32_t classId, int32_t numberingMode, int32_t variant, int32_t quantity,
                            int32_t lods[4]);
    // LOD 0 only, an empty base when the class has no name; -1 when missing.
    int32_t LoadObjectMesh(int32_t classId, int32_t numberingMode, int32_t variant, int32_t quantity);
    // The name LoadObjectMeshLods gives LOD 0 (without extension); false when
    // the class has no client class name.
    bool ObjectMeshName(int32_t classId, int32_t numberingMode, int32_t variant, int32_t quantity,
                        YTextShort& name);
    // Index of the set named name (any case) in the object list, or -1.
    int32_t FindObjectMeshSet(const char* name) const;
    // name + ".mesh", ".ymesh", ".vmesh", ".vmesh" loaded into the object,
    // helper, VolName or RooName list; the new index or -1.
    int32_t LoadObjectMeshSet(const char* name);
    int32_t LoadHelperMeshSet(const char* name);
    int32_t LoadVolMeshSet(const char* name);
    int32_t LoadRooMeshSet(const char* name);
    // The class-column sets, found (any case) or loaded; -1 for an empty
    // column or a missing file, without a warning.
    int32_t GetColMeshSet(int32_t classId, int32_t variant);
    int32_t GetVolMeshSet(int32_t classId);
    int32_t GetRooMeshSet(int32_t classId);
    int32_t GetPlaceMeshSet(int32_t classId);
    int32_t GetMatchMeshSet(int32_t classId);
    int32_t GetSupportMeshSet(int32_t classId);
    int32_t GetTrussMeshSet(int32_t classId);
    // The named set of a carried object: same name (any case), same CRC and
    // texture variant 0, else loaded, else "no_art_0"; -1 when none can be
    // had.
    int32_t GetNamedMeshSet(const char* name);
    // Loads name (cut at 63) + ".mesh" into the named list; false with the
    // warning "Missing LOD 0 For Mesh: " + file name. A name that failed is
    // not tried (nor warned about) again.
    bool LoadNamedMeshSet(const char* name);
    // One reference on every mesh of the set; its mesh count.
    int32_t AddMeshSetReferences(MeshSet& set);
    // The object's LOD sets (LOD 1 to 3 only without single detail) and its
    // ColName set each get a reference, slot by slot, with their meshes;
    // ReleaseObjectMesh drops them the same way, deleting what reaches 0.
    // Neither changes the object's indexes.
    void AddObjectMeshReferences(const YObject& object);
    void ReleaseObjectMesh(const YObject& object);
    // One reference off every mesh of the set; a mesh at 0 is destroyed and
    // its slot emptied.
    void ReleaseMeshSetMeshes(MeshSet& set);
    // Frees the set's arrays and the set.
    void DeleteMeshSet(MeshSet* set);
    // objectCollision made again from meshLists.
    void RefreshCollisionView();
    // The set at index of the object list; null for an empty slot or an
    // index outside it.
    MeshSet* ObjectMeshSetAt(int32_t index) const;
    // A carried object by class id (entities/objects/carried_objects.cpp):
    // its named set (class name, "_" + number when number is not 0), its
    // box volume, its equipment placement and its attached children (up to
    // the first whose class has no mesh). Null when the class has no client
    // class name or no mesh even after "no_art_0". Holds no mesh
    // references; the caller owns the object.
    YObject* CreateObject(int32_t classId, uint32_t id, int32_t equipSlot, int32_t number, bool female);
    // --- end of object meshes ---

    // --- placement and construction checks ---
    // Heights things stand on, the ground's slope under an object and the
    // object-above test. The player's values come from placementPlayer.

    // The larger of the ground height and the highest object surface under
    // the point between half the player's height above the player's feet and
    // 0.1 below the ground. The caller holds the read lock and the slot's
    // sector lock.
    float GetStandingHeight(int32_t slot, const YPosition& position);
    // The same for (x, z) of a sector, probed from 1.5 player heights above
    // the player's feet, the segment moved into the slot's sector frame.
    float GetStandingHeightAt(int32_t slot, int32_t sectorIndex, float x, float z);
    // The highest top among the item objects of the object's sector that
    // carries it; the lowest float when none does, the object's y when its
    // sector is not in the grid. Takes the sector locks itself.
    float GetSupportHeight(const YObject& object);
    // angles = (pitch, yaw, roll): pitch (and for length <= 1.0 roll) of the
    // standing surface along the yaw at (x, z) of the sector. The caller
    // holds the read lock and the slot's sector lock.
    void GetGroundSlopeAngles(int32_t slot, int32_t sectorIndex, float x, float z, YVector3& angles,
                              float length);
    // Whether another object stands on top of an object of category 2 (kind
    // 0 to 5, higher, less than 0.05 away horizontally). Takes the locks.
    bool HasObjectAbove(const YObject& object);
    // Whether another placed object of the target's grid sector rests on
    // the object, or on the creature when object is null (its box overlaps
    // the target's box raised by 0.2), with that object's name (the
    // default when it has none). Takes the read hold and the sector's lock
    // (world/placement/resting_objects.cpp).
    bool FindRestingObject(const YObject* object, const class YorvuCreature* creature, const char* defaultName,
                           YTextShort& name);
    // The objects of a grid slot's sector; null for a slot outside 0 to 8.
    YSectorObjects* SlotObjects(int32_t slot);
    // The meshes of a class's mesh set (entities/objects/object_meshes.cpp):
    // the ColName set of variant 0, the PlaceName set or LOD 0, found or
    // loaded; false when the class has none.
    bool FindClassMeshes(int32_t classId, YClassMeshKind kind, std::vector<const YMesh*>& meshes);
    // --- end of placement and construction checks ---

    // --- terrain editing and change maps ---
    // Server messages 38, 39, 40, 42 and 43, read from the whole message
    // (header included). False when the message is not one of them or is
    // short or inconsistent; such a message changes nothing. Worker thread.
    bool HandleTerrainEditMessage(const uint8_t* message, size_t size);

    // Level changes (layer 0 ground, otherwise water) and surface changes of
    // one grid sector; a sector not in the grid, or triples outside the
    // sector, change nothing. Take the world read lock and the sector's lock,
    // then refresh the seams of the neighbours.
    void ServerTerrainHeights(int32_t sectorIndex, uint32_t count, const TerrainTriple* triples,
                              uint8_t layer);
    void ServerTerrainSurfaces(int32_t sectorIndex, uint32_t count, const TerrainTriple* triples);
    // Species 0 closes a batch: the sector's forest rebuilds its render data.
    // An unknown species, or a sector not in the grid, is logged and
    // ignored. Lock order: the forest lock, the world read lock, then the
    // sector lock.
    void ServerTreeAdded(uint32_t id, int32_t sectorIndex, int32_t cellX, int32_t cellZ,
                         int32_t species, float rotation, float scale);
    void ServerTreeRemoved(int32_t sectorIndex, int32_t cellX, int32_t cellZ);
    // Queues the seam rectangles of the neighbours of a change whose smallest
    // cell is (x0, z0). Takes the read lock and each neighbour's lock in turn;
    // the caller holds no sector lock.
    void RefreshHeightSeams(int32_t sectorIndex, int32_t x0, int32_t z0);
    void RefreshSurfaceSeams(int32_t sectorIndex, int32_t x0, int32_t z0);

    // Main thread. Raises (mode 2), lowers (1) or flattens (0) the ground
    // under the n x n brush from cell (x0, z0): sends the new levels, or
    // applies them when the client is not in a served world. changed = 1.0
    // when the area's height spread exceeds 0.1. True when a cell's level
    // changed.
    bool TerraformBrush(int32_t sectorIndex, int32_t x0, int32_t z0, int32_t n, bool circular,
                        float offset, float blend, float limit, int32_t mode, float& changed);
    // Sends the surface under the brush; offline nothing happens.
    void SurfaceBrush(int32_t sectorIndex, int32_t x0, int32_t z0, int32_t n, uint8_t surface,
                      bool circular);
    // One message 43 per sector of the map (split past MaxTerrainTriples);
    // offline applied at once.
    void SendGroundLevelChanges(const TerrainChangeMap& map, uint8_t layer);
    // Highest minus lowest ground height on the ring of cells at Chebyshev
    // distance d around (cx, cz).
    float GetHeightRangeAround(int32_t sectorIndex, int32_t cx, int32_t cz, int32_t d);
    // Statistics of the corner heights under the n x n brush from (x0, z0)
    // (mask as BuildCircularMask gives it, or null): the mean of the cells
    // inside the mask whose weighted height is at least 100 (hasAverage false
    // and 0.0 without one), and the lowest (5000.0 without cells) and highest
    // (0.0 without cells) height inside the mask.
    float GetBrushAverageHeight(int32_t sectorIndex, int32_t x0, int32_t z0, int32_t n,
                                const float* mask, bool* hasAverage = nullptr);
    float GetBrushMinHeight(int32_t sectorIndex, int32_t x0, int32_t z0, int32_t n,
                            const float* mask);
    float GetBrushMaxHeight(int32_t sectorIndex, int32_t x0, int32_t z0, int32_t n,
                            const float* mask);
    // Mean corner height on the perimeter of the m x m square from (x0, z0).
    float GetRingAverageHeight(int32_t sectorIndex, int32_t x0, int32_t z0, int32_t m);

    // Appends (x, z, newLevel) for the cell, carried into its sector, unless
    // the level moves by less than 0.01 or a tree object stands on the cell
    // at the old level. True when appended.
    bool RecordGroundChange(int32_t sectorIndex, int32_t cellX, int32_t cellZ, float oldLevel,
                            TerrainChangeMap& map, float newLevel);
    // The cell's level in the map, else the level at its corner.
    float GetPendingGround(int32_t sectorIndex, int32_t cellX, int32_t cellZ,
                           const TerrainChangeMap* map);
    float GetPendingWater(int32_t sectorIndex, int32_t cellX, int32_t cellZ,
                          const TerrainChangeMap* map);
    // Request 38: where and how a felled tree's trunk lies. Only once the
    // client has entered the world; false otherwise, for an unknown species
    // or a sector outside the grid. Sets the record's reported flag and
    // hands the request to terrainEdit.send.
    bool SendFelledTree(int32_t sectorIndex, const YFelledTree& tree, YFelledTreeRecord& record);
    // The felling of a picked tree: the instance marked felled and request
    // 38 sent for it. False when the sector is not in the grid or holds no
    // such tree. Takes the read lock and the sector's lock.
    bool SendTerrainChange(int32_t sectorIndex, const class DXArbor* model, int32_t instance);
    // --- end of terrain editing and change maps ---

    // --- Members ---
    // The graphics device (not owned), the renderer's; set by the loader.
    // Zone bitmaps are decoded and water buffers created on it.
    IDirect3DDevice9* device = nullptr;
    // The engine's current settings (not owned), set by the loader: zone
    // work mode and the extra diagnostics; the sky's game-master words
    // write the longitude and latitude.
    GameOptions* options = nullptr;
    // The game data's surface vocabulary; null counts every id as known.
    bool (*isKnownSurface)(int32_t id) = nullptr;

    // Lock order, kept by every path (never reversed):
    //   1. the engine lock, when the path takes it;
    //   1a. the engine's frame/input lock (frameInputLock), when the path
    //      takes it: before every lock below, never inside a read hold or a
    //      sector lock (the object handlers ServerObjectPlace,
    //      ServerObjectUpdate and RemoveWorldObject take it first, so the
    //      deactivations inside them take none);
    //   2. the forest manager's lock (ForestLockOf(forest), YForestHold): the
    //      tree messages, and the grid's creation, re-creation, swap and
    //      teardown, which change the forest's list of sector forests, take
    //      it before any lock below and never while holding one. The
    //      sector-move thread does not take it: the trees of the sectors it
    //      loads join the forest's list at the swap;
    //   3. sectorMoveCS (the sector-move thread only, for its whole run);
    //   4. sectorsCS: a read hold, or the write lock (main thread only, when
    //      it replaces sectors; never while it holds a read hold);
    //   5. sector access locks, one sector at a time on every path but the
    //      swap's: the writer takes those of the grid and move sectors in
    //      address order (a sector changes slots with each swap, so slot
    //      order is no order) and releases them before the units.
    //      YorvuSector::Inherit takes the source's lock and then its own
    //      critical section, never both at once.
    // The snapshot queue's lock comes before all of these. GetHeightLocked
    // takes sector locks without a read hold, one sector at a time.
    YReadWriteLock sectorsCS;
    YCriticalSection sectorMoveCS;

    int32_t cellSize = 1;          // units per terrain cell
    float heightScale = 1.0f;      // multiplier of the ground-level bitmaps' heights
    int32_t zoneBitmapSize = 1024; // pixels on a side of a zone bitmap
    int32_t zonesPerRow = 40;
    int32_t cellsPerSector = 512;
    int32_t worldWidth = 80;       // sectors per world row

    // The 3x3 grid, row-major; slot 4 holds the player. A step of one slot in
    // a row is one sector index (x), a step of one row is worldWidth (z).
    // Written only by the main thread under the write lock. Owned.
    YorvuSector* sectors[GridSlotCount] = {};
    // The sectors the sector-move thread loads the next row or column into.
    // Owned.
    YorvuSector* moveSectors[MoveSlotCount] = {};

    // --- members: world object, initialisation, entry and reload ---
    // Set by the loader before Initialize (not owned).
    AlertList* alerts = nullptr;
    YorvuPlayer* player = nullptr;

    // 0 none, 1-4 the swap of the next world move. Set last by the
    // sector-move thread (release), read by the world move (acquire).
    std::atomic<int32_t> pendingSwap{0};
    // Indexes into textures per surface id (-1: none); 256 is the water
    // texture.
    int32_t surfaceTextures[257];
    // A8R8G8B8 average of each surface texture (written where one exists).
    uint32_t surfaceColours[256] = {};
    // Surfaces whose texture waits for the device lock: their mip fade and
    // colour come with it (FinishWaitingDeviceWork).
    std::vector<int32_t> surfacesWaiting;
    // Draw distances of the scene render.
    float drawDistances[7] = {};
    int32_t moveAccX = 0;
    int32_t moveAccZ = 0;
    int32_t moveDirection = 0;     // 4 = none
    std::vector<DXTexturePack*> textures;
    DXArborForest* forest = nullptr;
    // Every character and creature but the local player. Owned.
    std::vector<YorvuCreature*> characters;
    WorldEnvironment* environment = nullptr;
    int32_t season = 1;            // 0 winter, 1 spring, 2 summer, 3 fall
    // The current temperature in whole degrees (the minimap shows it).
    int8_t temperature = 0;
    DXSkyDome* skyDome = nullptr;
    DXClouds* clouds = nullptr;
    YorvuSun* sun = nullptr;
    YorvuMoon* moon = nullptr;
    YorvuCelestialBody* currentBody = nullptr; // sun or moon, whichever lights the scene
    YorvuWater* water = nullptr;
    SnowCover* snow = nullptr;
    DXPrecipitation* precipitation = nullptr;
    LowResTerrain* backdropTerrain = nullptr;
    uint8_t serverWeather = 1;     // environment messages applied
    float windStrength = 0.0f;
    float windRate = 0.0f;
    float cloudCover = 0.0f;
    float cloudRate = 0.0f;
    float snowAmount = 0.0f;
    float snowRate = 0.0f;
    uint8_t weatherFlag = 0;
    int32_t weatherValue = 0;
    DXRegistered<PostProcessManager> postProcess{this};
    PostProcessChain* postProcessChain = nullptr;
    // Device work for FinishWaitingDeviceWork: set by the world loader or a
    // reload, cleared by the main thread.
    std::atomic<bool> terrainWaiting{false};
    std::atomic<bool> postProcessWaiting{false};
    // Read by the chain every frame.
    PostProcessSettings postProcessSettings;

    // Releases the objects above when the world is destroyed (after the
    // destructor's body has deleted the sectors).
    struct OwnedObjects {
        explicit OwnedObjects(YorvuWorld* world_) : world(world_) {}
        ~OwnedObjects();
        OwnedObjects(const OwnedObjects&) = delete;
        OwnedObjects& operator=(const OwnedObjects&) = delete;
        YorvuWorld* world;
    };
    OwnedObjects ownedObjects{this};

    // Sector streaming. The engine's client state (sector-moving flag,
    // world-load request) and its sector-move thread handle, set by the
    // loader; without a client state no crossing starts, without a handle
    // slot the world keeps its own.
    YClientState* clientState = nullptr;
    void** sectorMoveThreadSlot = nullptr;
    void* ownSectorMoveThread = nullptr;
    // Asks the player to send its position at once after a crossing (main
    // thread); null sends nothing.
    void (*sendPlayerPosition)(YorvuWorld& world) = nullptr;

    // The wind the world last gave the forest (main thread).
    float forestWind = 0.0f;
    // The three water points nearest the player, in its sector's frame.
    YVector3 nearWaterPoints[3];
    bool night = false;
    // Debug displays of collision shapes and bounds (main thread).
    bool playerCollisionDisplay = false;
    bool boundingBoxDisplay = false;
    // Characters whose size on screen (pixels) is not above the minimum are
    // not drawn; smaller than both fade sizes they fade in from the minimum
    // to the second fade size. 0: every character in view drawn unfaded.
    float characterMinimumSize = 0.0f;
    float characterFadeSizes[2] = {};
    // Motion controllers of world objects (falling trees), advanced last to
    // first by the update. Owned.
    std::vector<YorvuMoticController*> motionControllers;
    // Animated mesh groups: the frame shown, the loops left (255 or more:
    // endless, 0: stopped), the time on the current frame and the frames'
    // mesh indexes.
    struct AnimatedMeshGroup {
        int32_t frameIndex = 0;
        int32_t loopCount = 0;
        float timer = 0.0f;
        std::vector<int32_t> frames;
    };
    std::vector<AnimatedMeshGroup> animatedGroups;
    // The engine's frame/input lock (not owned), taken by PlaceDeathMarker and
    // RemoveCharacter;
    // set by the engine.
    YCriticalSection* frameInputLock = nullptr;
    // --- end of members: world object, initialisation, entry and reload ---

    // --- members: object collision, snapshots and falling trees ---
    // Timer milliseconds of the snapshot playback; empty reads the system
    // timer.
    std::function<uint32_t()> snapshotClock;
    // Smooths the server's movement of the characters; the world places
    // them. Entries are keyed by character id.
    YorvuMessageQueue snapshotQueue{this, [this] { return SnapshotTime(); }};
    // --- end of members: object collision, snapshots and falling trees ---

    // --- members: segment queries and the water line ---
    // Set by the engine before the world is used; called on the querying
    // thread under the locks the query's caller holds.
    TreeQueryHooks treeQueries;
    // --- end of members: segment queries and the water line ---

    // --- members: server messages: characters ---
    // The engine's operations the handlers call (see character_services.h);
    // set by the engine (ConnectWorldServices), not owned. Without it, as in
    // a world no engine runs, the handlers do their own steps alone.
    YCharacterServices* characterServices = nullptr;
    // Milliseconds before request 103 for an id is sent again while no
    // spawn answered it.
    static constexpr uint32_t CharacterRequestRetryMs = 5000;
    // Ids asked for with request 103 and when (snapshot clock); a spawn
    // of the id takes it out. Under the engine lock.
    std::vector<std::pair<uint32_t, uint32_t>> characterRequests;
    // Loads a spawned character's model; false leaves it without one (never
    // drawn or moved). Null: no model layer yet, every character counts as
    // loaded.
    bool (*characterModelLoader)(YorvuWorld& world, YorvuCreature& character) = nullptr;
    // The current target (main thread); its id is NoTargetId when nothing
    // is targeted.
    static constexpr int32_t NoTargetId = -100;
    struct Target {
        int32_t targetId = NoTargetId;
    };
    Target currentTarget;
    // --- end of members: server messages: characters ---

    // --- members: character models, meshes and appearance ---
    // Any thread (see CharacterAssets for the lock).
    CharacterAssets characterAssets;
    // Under the engine lock, or on the loader thread before the frame runs.
    AnimationLibrary animationLibrary;
    // Draws of the animation rules and events (start offsets, random sound
    // numbers). Main thread.
    YRandomGenerator eventRandom;
    // An object class's client class name (the game data's); false when it
    // has none. Null asks the game data.
    bool (*objectClientClassName)(int32_t classId, YTextShort& name) = nullptr;
    // --- end of members: character models, meshes and appearance ---

    // --- members: server messages: objects, inventory and containers ---
    // Coloured point lights of characters and objects; a switched-off
    // record is reused by the next owner. Under the engine lock.
    std::vector<EntityLight> lights;
    // Set whenever a light changes; the light pass clears it.
    bool lightsChanged = false;
    // What the object passes last uploaded as local lights (0: none, -1:
    // some) and in which render frame. Main thread.
    int32_t lastLightCount = 0;
    uint32_t lastLightFrame = 0;
    // Seasonal mesh-set groups: an object mesh-set index per entry and the
    // entry shown now.
    struct SeasonalMeshGroup {
        int32_t current = 0;
        std::vector<int32_t> sets;
    };
    std::vector<SeasonalMeshGroup> seasonalGroups;
    // Writes a text to the console window; null leaves it to the log. Set
    // by the engine.
    void (*consoleLine)(const YTextLong& text) = nullptr;
    // The objects the handlers made, their sector trees and the entities'
    // effects (world_objects_server.cpp); freed with the world.
    struct ServerObjects;
    struct ServerObjectsOwner {
        ServerObjectsOwner();
        ~ServerObjectsOwner();
        ServerObjectsOwner(const ServerObjectsOwner&) = delete;
        ServerObjectsOwner& operator=(const ServerObjectsOwner&) = delete;
        ServerObjects* objects;
    };
    ServerObjectsOwner serverObjects;
    // Objects in flight: {item id, grid slot}, appended by UpdateObject for
    // a thrown item, advanced and dropped by the thrown-object update.
    // Under the engine lock.
    std::vector<std::pair<uint32_t, int32_t>> thrownObjects;
    // The engine's windows and selections the object handlers poke (not
    // owned); set by the engine. A world without an engine (tools, tests
    // that bind none) has no windows or selections to tell.
    YObjectServices* objectServices = nullptr;
    // The windows that show the local player's items (not owned); set by
    // the engine. A world without an engine shows its items nowhere.
    YItemWindows* itemWindows = nullptr;
    // Where the world's requests go (not owned); null sends nothing. The
    // engine's stays valid across logins and sends on the current
    // connection.
    YNetSocket* socket = nullptr;
    // --- end of members: server messages: objects, inventory and containers ---

    // --- members: object meshes ---
    // The object mesh-set lists (their textures go into `textures`).
    YObjectMeshLists meshLists;
    // meshLists as the collision tests read it (collisionGeometry points at
    // it): the sets of the ".ymesh", VolName and RooName lists as mesh
    // indexes and the meshes as collision meshes. Rebuilt by the object
    // layer whenever one of those lists changes (RefreshCollisionView).
    struct ObjectCollisionView {
        std::vector<YCollisionMeshSet> helperSets;
        std::vector<YCollisionMeshSet> volSets;
        std::vector<YCollisionMeshSet> rooSets;
        std::vector<YMesh*> meshes;
    };
    ObjectCollisionView objectCollision;
    // --- end of members: object meshes ---

    // --- members: placement and construction checks ---
    // The grid sectors' objects by slot, kept with the slots (main thread
    // under the write lock when sectors move; readers under the read lock
    // and the slot's sector lock).
    YSectorObjects slotObjects[GridSlotCount];
    // The local player's position, scale and height value; written by the
    // player's update on the main thread.
    YPlacementPlayer placementPlayer;
    // The world's collision mesh sets and mesh table as the object queries
    // take them (not owned): the object layer's objectCollision.
    YCollisionMeshes collisionGeometry{&objectCollision.helperSets, &objectCollision.meshes,
                                       &objectCollision.volSets, &objectCollision.rooSets};
    // --- end of members: placement and construction checks ---

    // --- members: console words ---
    // The engine's selection the "*" words act on (not owned; main thread,
    // "*select" under frameInputLock); set by the engine. Null: nothing is
    // selected.
    class YorvuSelection* selection = nullptr;
    // The game clock the time words set and "*snow" passes on (not owned);
    // set by the engine. Null: the time words do nothing.
    YGameClock* gameClock = nullptr;
    // Whether the engine holds a game-server connection now; empty: a world
    // with a socket has one. Set by the engine.
    std::function<bool()> connected;
    // The first external container window (47) as "*cartpanel" prints it:
    // the key of the object it is bound to, the bound position and the
    // window's reach. Main thread.
    struct BoundWindow {
        int32_t key = 0;
        YPosition position;
        float reach = 0.0f;
    };
    // False while window 47 is not open; set by the engine. Empty: no such
    // window.
    std::function<bool(BoundWindow& window)> cartWindow;
    // The engine's lock (not owned), held by the words that read or re-seat
    // what the message handlers fill; taken before the world's own locks.
    // Set by the engine; null in a world without one.
    YCriticalSection* engineLock = nullptr;
    // --- end of members: console words ---

    // --- members: terrain editing and change maps ---
    // Set by the engine before the world is used; the hooks are called on
    // the thread that edits.
    TerrainEditServices terrainEdit;
    // --- end of members: terrain editing and change maps ---

    // --- members: terrain ---
    // Made by CreateTerrain, deleted by ReleasePatches and with the world.
    // Main thread once made.
    class YorvuArborGrass* grass = nullptr;  // owned
    // A grid sector's terrain patch whose water rebuild after a water-level
    // edit did not have the device lock in time.
    struct WaterPatchWaiting {
        int32_t sectorIndex;
        int32_t column;
        int32_t row;
    };
    // The patches waiting, for FinishWaitingDeviceWork; under
    // waterMeshesWaitingLock, which is taken alone.
    std::vector<WaterPatchWaiting> waterMeshesWaiting;
    YCriticalSection waterMeshesWaitingLock;
    // --- end of members: terrain ---

private:
    // Grid creation's steps (world_init.cpp): the player's accumulated
    // movement reset; the nine sectors made, loaded and
    // seated with empty object tables (the caller holds the write lock).
    void ResetGridOrigin();
    void BuildGrid();

    // Sector streaming's steps and platform edge (sector_streaming*.cpp).
    void SwapSectors();
    void SeatSectors();
    bool DetectCrossing(int32_t zCells, int32_t xCells);
    void*& SectorMoveThreadHandle();
    // Starts SectorMoveThread at the lowest priority; false when it could not.
    bool StartSectorMoveThread();
    // Forgets the handle of a thread that has finished its work.
    void CloseSectorMoveThread();

    // Environment values recorded off the update thread (world_update.cpp).
    struct PendingEnvironment {
        uint32_t realTimeLow, realTimeHigh;
        float windStrength, windRate;
        int32_t weatherValue;
        float cloudCover, cloudRate;
        int32_t precipitationType;
        float snowAmount, snowRate;
        uint8_t weatherFlag;
    };
    bool ApplyEnvironment(const PendingEnvironment& values, YGameClock& clock);
    YCriticalSection m_environmentCS;
    std::vector<PendingEnvironment> m_pendingEnvironment;
    std::atomic<bool> m_updateThreadKnown{false};
    std::thread::id m_updateThread;

    YorvuSector* SectorInSlot(int32_t slot, bool moveSector) const;
    // A snapshot within range: queued for its list character, else request
    // 103 (once per id until the retry time).
    bool QueueCharacterSnapshot(const YMovementSnapshot& snapshot);
    // Loads and decodes one zone bitmap (name + ".png") from the pack "Zone",
    // or the folder "ZoneWork" in work mode; false after the loader's warning.
    bool ReadZoneBitmap(const YTextShort& name, ZonePixelFormat format, ZoneBitmap& bitmap) const;
    bool ZoneWorkMode() const;
    // The sector and local cell of corner (ix, iz) of a cell of slot; null
    // when that sector is missing.
    const YorvuSector* CornerSector(int32_t slot, int32_t& ix, int32_t& iz) const;
    float Level(const YorvuSector& sector, const std::vector<int16_t>& levels, int32_t ix,
                int32_t iz) const;
};
