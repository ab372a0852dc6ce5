// What the Direct3D 9 object offers: adapters with their display modes, the
// device types of each with their capabilities, and for each device type
// the format combinations it accepts with their multisample types, depth
// formats, vertex-processing types and presentation intervals.
//
// Platform-free: the enumeration asks a DXAdapterSource (the Direct3D 9
// object in the client, a scripted one in tests). Filled once by the
// graphics object's creation on the main thread; released at shutdown.
#pragma once

#include "core/game_options.h"

#include <cstdint>
#include <vector>

// The capabilities of a device type that the enumeration and the device
// rules read.
struct YDeviceCaps {
    uint32_t deviceType = 0;
    uint32_t devCaps = 0;
    uint32_t rasterCaps = 0;
    uint32_t presentationIntervals = 0;
    uint32_t vertexShaderVersion = 0;
    uint32_t pixelShaderVersion = 0;
    uint32_t maxTextureHeight = 0;
    uint32_t maxAnisotropy = 0;
};

// The adapter identifier, texts cut to their fields and terminated.
struct DXAdapterIdentifier {
    char driver[512];
    char description[512];
    char deviceName[32];
    uint32_t vendorId;
    uint32_t deviceId;
};

// The queries the enumeration makes. Format, type and interval numbers are
// the device's (device_formats.h). Check* answer whether the device accepts.
class DXAdapterSource {
public:
    virtual ~DXAdapterSource() = default;
    virtual uint32_t GetAdapterCount() = 0;
    virtual bool GetAdapterIdentifier(uint32_t adapter, DXAdapterIdentifier& identifier) = 0;
    virtual uint32_t GetAdapterModeCount(uint32_t adapter, uint32_t format) = 0;
    virtual bool EnumAdapterModes(uint32_t adapter, uint32_t format, uint32_t index,
                                  YDisplayMode& mode) = 0;
    virtual bool GetAdapterDisplayMode(uint32_t adapter, YDisplayMode& mode) = 0;
    // The device's result code (0 on success).
    virtual int32_t GetDeviceCaps(uint32_t adapter, uint32_t deviceType, YDeviceCaps& caps) = 0;
    virtual bool CheckDeviceType(uint32_t adapter, uint32_t deviceType, uint32_t adapterFormat,
                                 uint32_t backBufferFormat, bool windowed) = 0;
    // Depth-stencil usage on a surface resource.
    virtual bool CheckDepthFormat(uint32_t adapter, uint32_t deviceType, uint32_t adapterFormat,
                                  uint32_t depthFormat) = 0;
    virtual bool CheckDepthStencilMatch(uint32_t adapter, uint32_t deviceType,
                                        uint32_t adapterFormat, uint32_t renderTargetFormat,
                                        uint32_t depthFormat) = 0;
    // qualityLevels may be null.
    virtual bool CheckMultiSampleType(uint32_t adapter, uint32_t deviceType, uint32_t surfaceFormat,
                                      bool windowed, int32_t type, uint32_t* qualityLevels) = 0;
};

struct DXFormatCombination {
    uint32_t adapterOrdinal = 0;
    uint32_t deviceType = 0;
    uint32_t adapterFormat = 0;
    uint32_t backBufferFormat = 0;
    uint8_t windowed = 0;
    std::vector<uint32_t> depthStencilFormats;
    std::vector<int32_t> multisampleTypes;
    std::vector<uint32_t> multisampleQualities;  // level count per type
    struct Conflict {
        uint32_t depthFormat;
        int32_t multisampleType;
    };
    std::vector<Conflict> conflicts;
    std::vector<int32_t> vertexProcessingTypes;
    std::vector<uint32_t> presentIntervals;
};

struct DXDeviceRecord {
    ~DXDeviceRecord();
    uint32_t adapterOrdinal = 0;
    uint32_t deviceType = 0;
    YDeviceCaps caps;
    std::vector<DXFormatCombination*> combinations;  // owned
};

struct DXAdapterRecord {
    DXAdapterRecord();
    ~DXAdapterRecord();
    uint32_t adapterOrdinal = 0;
    DXAdapterIdentifier identifier;
    std::vector<YDisplayMode> displayModes;
    std::vector<DXDeviceRecord*> devices;  // owned
};

class DXDeviceEnumeration {
public:
    using ConfirmDevice = bool (*)(const YDeviceCaps& caps, int32_t vertexProcessing,
                                   uint32_t backBufferFormat);

    DXDeviceEnumeration() = default;
    ~DXDeviceEnumeration() { Release(); }
    DXDeviceEnumeration(const DXDeviceEnumeration&) = delete;
    DXDeviceEnumeration& operator=(const DXDeviceEnumeration&) = delete;

    // 0 on success; E_FAIL without a source, E_OUTOFMEMORY when a record
    // cannot be allocated (the device's numbers, as signed values).
    int32_t Enumerate();
    // Deletes every record and empties the lists.
    void Release();

    DXAdapterSource* direct3d = nullptr;  // not owned
    std::vector<int32_t> multisampleLevels;
    std::vector<DXAdapterRecord*> adapters;  // owned
    std::vector<uint32_t> allowedAdapterFormats;
    uint32_t minFullscreenWidth = 1024;
    uint32_t minFullscreenHeight = 600;
    uint32_t minColorChannelBits = 5;
    uint32_t minAlphaChannelBits = 0;
    uint32_t minDepthBits = 15;
    uint32_t minStencilBits = 0;
    uint32_t minRefreshRate = 20;
    uint8_t usesDepthBuffer = 0;
    uint8_t usesMixedVertexProcessing = 0;
    uint8_t requiresWindowed = 0;
    uint8_t requiresFullscreen = 0;
    ConfirmDevice confirmDevice = nullptr;

private:
    int32_t EnumerateDevices(DXAdapterRecord& adapter, const std::vector<uint32_t>& formats);
    int32_t EnumerateCombinations(DXDeviceRecord& device, const std::vector<uint32_t>& formats);
    void FillDepthFormats(DXFormatCombination& combination);
    void FillMultisampleTypes(DXFormatCombination& combination);
    void FillConflicts(DXFormatCombination& combination);
    void FillVertexProcessing(const DXDeviceRecord& device, DXFormatCombination& combination);
    void FillPresentIntervals(const DXDeviceRecord& device, DXFormatCombination& combination);
};

// Bits per colour channel and alpha bits of a surface format; 0 for formats
// outside the lists.
uint32_t ColorChannelBits(uint32_t format);
uint32_t AlphaChannelBits(uint32_t format);

constexpr int32_t ResultFail = static_cast<int32_t>(0x80004005u);
constexpr int32_t ResultOutOfMemory = static_cast<int32_t>(0x8007000Eu);
