// A world object: scenery placed by the server with its sector, item-backed
// objects that players place, and the small objects characters carry. The
// collision code reads its entity part, construction category and class
// mesh sets; the object layer (entities/objects/) makes, fills and removes
// objects and the render reads its render fields.
#pragma once

#include <cstdint>
#include <vector>

#include "core/math/bounding_volume.h"
#include "core/math/vector3.h"
#include "core/text.h"
#include "data/id_table.h"
#include "world/recorded_light.h"
#include "world/entity.h"

class DXEffect;

class YObject : public YEntity {
public:
    // Class mesh sets in field order: sets 1 to 7.
    static constexpr int32_t MeshSetCount = 7;
    static constexpr int32_t LodCount = 4;
    // The mesh-set slots of meshSets.
    static constexpr int32_t ColSet = 0;     // ColName, in the ".ymesh" list; referenced
    static constexpr int32_t VolSet = 1;     // VolName, its own ".vmesh" list
    static constexpr int32_t RooSet = 2;     // RooName, its own ".vmesh" list
    static constexpr int32_t PlaceSet = 3;   // PlaceName, ".ymesh"
    static constexpr int32_t MatchSet = 4;   // MatchName, ".ymesh"
    static constexpr int32_t SupportSet = 5; // SupportName, ".ymesh"
    static constexpr int32_t TrussSet = 6;   // TrussName, ".ymesh"

    // Texts and the attached list empty, list index -1, then Reset; the
    // scale stays 1.
    YObject();
    // Destroys the attached children. Mesh references are released by
    // whoever takes the object out of its table, before this.
    ~YObject() override;
    // Every field but the attached children, which stay with the source (a
    // copy owns none, so destroying it frees nothing of the source).
    YObject(const YObject& other);
    YObject& operator=(const YObject&) = delete;

    // Zeroes the position, ids, scale, kind, name, the item-record fields,
    // the texts, the loaded flag and the state bytes; every mesh-set index
    // -1; material defaults; all 12 part volumes empty. The attached list is
    // left as it is.
    void Reset();

    // Index of mesh set n (1 to 7), or -1 when absent (and for n out of
    // range).
    int32_t MeshSet(int32_t n) const { return n >= 1 && n <= MeshSetCount ? meshSets[n - 1] : -1; }
    bool HasMeshSet(int32_t n) const { return MeshSet(n) >= 0; }

    // Position and angles from the class's equipment table for the slot
    // (20 to 34) and the two flags; the sector is left alone. True.
    bool SetEquipmentPlacement(int32_t equipSlot, bool female, bool action);

    bool IsLoaded() const { return flags[PlacedFlag] != 0; }
    // Loaded and visible: what the draw lists require.
    bool IsShown() const { return IsLoaded() && visible != 0; }

    // Construction category of the object's class; the pair rules use 3 and
    // 7 to 22.
    int32_t category = 0;
    int32_t meshSets[MeshSetCount] = {-1, -1, -1, -1, -1, -1, -1};

    // When greater than 0 the decals under the object lie flat at the
    // object's own height.
    float heightLock = 0.0f;

    // Item-record fields (the placed-object updates fill them).
    float groundOffset = 0.0f;
    int32_t numberingMode = 0;
    int32_t subKind = 0;
    float quality = 0.0f;
    int32_t quantity = 0;
    int32_t itemValues[3] = {};
    YTextShort label;
    YTextShort ownerName;
    YTextShort groupNames[2];
    int32_t groupIds[2] = {};
    int32_t facility = 0;
    int32_t placementState = 0;
    int32_t ownerId = 0;      // 0 when none
    int32_t pileUnits = 0;    // units a pile object holds
    int32_t pileCapacity = 0; // the most it holds
    int32_t timeValue = 0;
    int32_t safe = 0;
    float fillRatio = 0.0f;
    int32_t smallValues[6] = {};
    // Where a carried object was last drawn with its character.
    YVector3 carriedPosition{0.0f, 0.0f, 0.0f};
    // An attached child's offset from its parent, in the parent's frame.
    YVector3 attachOffset{0.0f, 0.0f, 0.0f};
    // A wheel's turn about its axle, radians in [0, 2 pi).
    float turnAngle = 0.0f;
    uint8_t attachedChild = 0;
    // Attached children; owned.
    std::vector<YObject*> attached;
    // The rest of the item record an item-backed object keeps (see
    // SetObjectFromItem): its second and eleventh integers, link value and
    // one further integer, colour, two state bytes and mesh variant.
    int32_t itemSecond = 0;
    int32_t itemFirst = 0;
    int32_t linkValue = 0;
    int32_t extraValue = 0;
    uint32_t colour = 0;           // ARGB; 0 leaves colourRecord alone
    YColorRecord colourRecord{};
    uint8_t states[2] = {};
    int32_t variant = 0;
    uint8_t fromItem = 0;          // filled from an item record
    // A thrown object's start and velocity (units per second).
    YPosition thrownStart;
    YVector3 velocity{0.0f, 0.0f, 0.0f};
    // Position of the id in its sector's id list when added; -1 otherwise.
    int32_t listIndex = -1;

    // LOD 0 to 3 in the world's object mesh-set list; -1 none. Beside the
    // fields the culling reads with it, on one cache line.
    int32_t lodMeshSets[LodCount] = {-1, -1, -1, -1};
    // Drawn only while set (with the loaded flag).
    uint8_t visible = 1;
    // 1: drawn in the opaque lists; anything else: the transparent list.
    int32_t blendMode = 1;
    // The particle effect the effect layer attaches; null without one.
    DXEffect* particleEffect = nullptr;

    // Kept by the render's culling once per frame, whichever pass sees the
    // object first.
    struct RenderFields {
        uint32_t cullStamp = 0;
        uint32_t boundsStamp = 0xFFFFFFFFu;
        YBoundingVolume bounds;         // world bounds moved into the player's sector frame
        YVector3 sectorOffset{0.0f, 0.0f, 0.0f};
        float distanceSquared = 0.0f;   // from the camera's eye to the bounds' centre
        int32_t queryIndex = -1;        // occlusion query of the depth pre-pass
        // The render frame whose matrix worldMatrix holds (the culling or
        // the object draw builds it once a frame).
        uint32_t transformStamp = 0xFFFFFFFFu;
        // The pitch, yaw, roll and scale (bit for bit) whose rotation and
        // scale worldMatrix holds, so an unturned object only moves it.
        bool rotationKeyed = false;
        float rotationKey[4] = {};
        // Local lights: chosen once (lightsPicked), then replayed from the
        // record until the world's lights change.
        bool lightsPicked = false;
        int32_t lightCount = 0;
        RecordedLight lights[LocalLightSlots];
        // Drawn brighter while both are set; the draw clears the first.
        uint8_t highlight[2] = {};
        // lodMeshSets[0] names one of the world's seasonal groups.
        uint8_t seasonalSet = 0;
    };
    RenderFields render;
};

// A sector's object table: object id to object (not owned here).
using YObjectTable = YIdTable<YObject*>;
