/*
 * Builds a tree of what the machine can display: adapters, their device types, and the format
 * combinations each device accepts. Enumerate collects an adapter's usable modes, and the display
 * formats found there drive the search for devices and combinations below it. A branch is kept
 * only if something usable hangs from it, so a stored adapter has at least one device and a stored
 * device at least one combination. A refused query merely drops a candidate, while a failed
 * allocation ends the whole run with an error. Parents own their children through raw pointers,
 * and Release frees the tree from the top.
 */
#include "render/device/device_enumeration.h"

#include "render/device/device_formats.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Back-buffer formats, in the order they are tried.
constexpr uint32_t kBackBufferFormats[] = {dxf::A8R8G8B8, dxf::X8R8G8B8, dxf::A2R10G10B10,
                                           dxf::R5G6B5,   dxf::A1R5G5B5, dxf::X1R5G5B5};

// Carries the bit counts beside the format, so the minimums can be checked before asking the
// device.
struct DepthCandidate {
    uint32_t format;
    uint32_t depthBits;
    uint32_t stencilBits;
};
// Accepted formats keep this order in depthStencilFormats, so the first entry is not necessarily
// the deepest.
constexpr DepthCandidate kDepthFormats[] = {{dxf::D16, 16, 0},  {dxf::D15S1, 15, 1},
                                            {dxf::D24X8, 24, 0}, {dxf::D24S8, 24, 8},
                                            {dxf::D24X4S4, 24, 4}, {dxf::D32, 32, 0}};

// Devices are stored in this order, hardware ahead of software and reference.
constexpr uint32_t kDeviceTypes[] = {dxf::Hal, dxf::Software, dxf::Reference};

constexpr uint32_t kIntervals[] = {dxf::IntervalImmediate, dxf::IntervalDefault, dxf::IntervalOne,
                                   dxf::IntervalTwo,       dxf::IntervalThree,   dxf::IntervalFour};

// Orders by width, height, format, then refresh rate: 800 x 600 at 60 Hz comes before 800 x 600 at
// 75 Hz, and both before 1024 x 768.
bool ModeLess(const YDisplayMode& a, const YDisplayMode& b)
{
    if (a.width != b.width)
        return a.width < b.width;
    if (a.height != b.height)
        return a.height < b.height;
    if (a.format != b.format)
        return static_cast<int32_t>(a.format) < static_cast<int32_t>(b.format);
    return a.refreshRate < b.refreshRate;
}

template <typename T>
bool Contains(const std::vector<T>& list, T value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

// Gives the narrowest colour channel, so R5G6B5 counts as 5 despite its 6 green bits. An unlisted
// format gives 0 and fails any minimum above that.
uint32_t ColorChannelBits(uint32_t format)
{
    switch (format) {
    case dxf::R8G8B8:
    case dxf::A8R8G8B8:
    case dxf::X8R8G8B8: return 8;
    case dxf::R5G6B5:
    case dxf::X1R5G5B5:
    case dxf::A1R5G5B5: return 5;
    case dxf::A4R4G4B4:
    case dxf::X4R4G4B4: return 4;
    case dxf::R3G3B2:
    case dxf::A8R3G3B2: return 2;
    case dxf::A2B10G10R10:
    case dxf::A2R10G10B10: return 10;
    default: return 0;
    }
}

// Covers the alpha formats among the back-buffer candidates; others count as 0.
uint32_t AlphaChannelBits(uint32_t format)
{
    switch (format) {
    case dxf::A8R8G8B8: return 8;
    case dxf::A2R10G10B10: return 2;
    case dxf::A1R5G5B5: return 1;
    default: return 0;
    }
}

DXAdapterRecord::DXAdapterRecord() { std::memset(&identifier, 0, sizeof identifier); }

// Deleting an adapter deletes its devices, and each of those its combinations, so pointers into
// the tree die with it.
DXAdapterRecord::~DXAdapterRecord()
{
    for (DXDeviceRecord* device : devices)
        delete device;
}

DXDeviceRecord::~DXDeviceRecord()
{
    for (DXFormatCombination* combination : combinations)
        delete combination;
}

void DXDeviceEnumeration::Release()
{
    for (DXAdapterRecord* adapter : adapters)
        delete adapter;
    // Swapping with an empty vector gives the storage back, which clear() would not promise.
    std::vector<DXAdapterRecord*>().swap(adapters);
    std::vector<int32_t>().swap(multisampleLevels);
    std::vector<uint32_t>().swap(allowedAdapterFormats);
}

// Returns 0 or an error code. After an error, adapters finished earlier stay in the list until
// Release. The lists are appended to, so call Release before enumerating again.
int32_t DXDeviceEnumeration::Enumerate()
{
    if (direct3d == nullptr)
        return ResultFail;
    // The only display format searched, so the modes requested from each adapter are limited to
    // it.
    allowedAdapterFormats.push_back(dxf::X8R8G8B8);

    const uint32_t adapterCount = direct3d->GetAdapterCount();
    for (uint32_t ordinal = 0; ordinal < adapterCount; ++ordinal) {
        DXAdapterRecord* adapter = new (std::nothrow) DXAdapterRecord();
        if (adapter == nullptr)
            return ResultOutOfMemory;
        adapter->adapterOrdinal = ordinal;
        // The result is not checked: an adapter without a readable identifier can still be used.
        // The terminators below hold whatever the source wrote.
        direct3d->GetAdapterIdentifier(ordinal, adapter->identifier);
        adapter->identifier.description[sizeof adapter->identifier.description - 1] = '\0';
        adapter->identifier.driver[sizeof adapter->identifier.driver - 1] = '\0';
        adapter->identifier.deviceName[sizeof adapter->identifier.deviceName - 1] = '\0';

        // Display formats with at least one surviving mode. If none survives, no combination can
        // be built and the adapter is dropped.
        std::vector<uint32_t> adapterFormats;
        for (uint32_t allowed : allowedAdapterFormats) {
            const uint32_t modeCount = direct3d->GetAdapterModeCount(ordinal, allowed);
            for (uint32_t i = 0; i < modeCount; ++i) {
                YDisplayMode mode = {};
                if (!direct3d->EnumAdapterModes(ordinal, allowed, i, mode))
                    continue;
                // A rate of 0 is the adapter's default (virtual displays
                // report no rate): kept, or no mode would qualify there.
                if (mode.width < minFullscreenWidth || mode.height < minFullscreenHeight ||
                    (mode.refreshRate != 0 && mode.refreshRate < minRefreshRate) ||
                    ColorChannelBits(mode.format) < minColorChannelBits)
                    continue;
                adapter->displayModes.push_back(mode);
                // Many modes share a format; without this test every combination would be repeated
                // for each of them.
                if (!Contains(adapterFormats, mode.format))
                    adapterFormats.push_back(mode.format);
            }
        }
        std::sort(adapter->displayModes.begin(), adapter->displayModes.end(), ModeLess);

        const int32_t result = EnumerateDevices(*adapter, adapterFormats);
        if (result != 0) {
            // The adapter is not in the list yet, so Release could not reach it.
            delete adapter;
            return result;
        }
        if (adapter->devices.empty())
            delete adapter;
        else
            adapters.push_back(adapter);
    }
    return 0;
}

int32_t DXDeviceEnumeration::EnumerateDevices(DXAdapterRecord& adapter,
                                              const std::vector<uint32_t>& formats)
{
    for (uint32_t type : kDeviceTypes) {
        DXDeviceRecord* device = new (std::nothrow) DXDeviceRecord();
        if (device == nullptr)
            return ResultOutOfMemory;
        device->adapterOrdinal = adapter.adapterOrdinal;
        device->deviceType = type;
        // The device type is unavailable on this adapter; the remaining types are still tried.
        if (direct3d->GetDeviceCaps(adapter.adapterOrdinal, type, device->caps) != 0) {
            delete device;
            continue;
        }
        const int32_t result = EnumerateCombinations(*device, formats);
        if (result != 0) {
            delete device;
            return result;
        }
        if (device->combinations.empty())
            delete device;
        else
            adapter.devices.push_back(device);
    }
    return 0;
}

// Tries each display format with each back buffer, fullscreen and windowed. With
// minAlphaChannelBits at 1, three of the six back buffers remain, giving at most six combinations
// per display format.
int32_t DXDeviceEnumeration::EnumerateCombinations(DXDeviceRecord& device,
                                                   const std::vector<uint32_t>& formats)
{
    for (uint32_t adapterFormat : formats) {
        for (uint32_t backBuffer : kBackBufferFormats) {
            if (AlphaChannelBits(backBuffer) < minAlphaChannelBits)
                continue;
            // Pass 0 is fullscreen and pass 1 windowed; the device may accept a pair in one and
            // refuse it in the other.
            for (int pass = 0; pass < 2; ++pass) {
                const bool windowed = pass == 1;
                if (!windowed && requiresWindowed)
                    continue;
                if (windowed && requiresFullscreen)
                    continue;
                if (!direct3d->CheckDeviceType(device.adapterOrdinal, device.deviceType,
                                               adapterFormat, backBuffer, windowed))
                    continue;
                DXFormatCombination* combination = new (std::nothrow) DXFormatCombination();
                if (combination == nullptr)
                    return ResultOutOfMemory;
                combination->adapterOrdinal = device.adapterOrdinal;
                combination->deviceType = device.deviceType;
                combination->adapterFormat = adapterFormat;
                combination->backBufferFormat = backBuffer;
                combination->windowed = windowed ? 1 : 0;

                // Without a depth buffer the format list stays empty, and FillConflicts then finds
                // nothing to test.
                if (usesDepthBuffer) {
                    FillDepthFormats(*combination);
                    if (combination->depthStencilFormats.empty()) {
                        delete combination;
                        continue;
                    }
                }
                FillMultisampleTypes(*combination);
                if (combination->multisampleTypes.empty()) {
                    delete combination;
                    continue;
                }
                // Needs the depth and multisample lists filled above, as it tests their pairs.
                FillConflicts(*combination);
                FillVertexProcessing(device, *combination);
                if (combination->vertexProcessingTypes.empty()) {
                    delete combination;
                    continue;
                }
                FillPresentIntervals(device, *combination);
                device.combinations.push_back(combination);
            }
        }
    }
    return 0;
}

void DXDeviceEnumeration::FillDepthFormats(DXFormatCombination& c)
{
    for (const DepthCandidate& d : kDepthFormats) {
        // Minimums of 16 depth and 4 stencil bits leave only D24S8 and D24X4S4.
        if (d.depthBits < minDepthBits || d.stencilBits < minStencilBits)
            continue;
        if (!direct3d->CheckDepthFormat(c.adapterOrdinal, c.deviceType, c.adapterFormat, d.format))
            continue;
        // A format the device supports may still not work with this back buffer, so both checks
        // are needed.
        if (!direct3d->CheckDepthStencilMatch(c.adapterOrdinal, c.deviceType, c.adapterFormat,
                                              c.backBufferFormat, d.format))
            continue;
        c.depthStencilFormats.push_back(d.format);
    }
}

void DXDeviceEnumeration::FillMultisampleTypes(DXFormatCombination& c)
{
    // In Direct3D 0 means no multisampling, 1 the non-maskable type, and 2 to 16 a sample count.
    for (int32_t type = 0; type <= 16; ++type) {
        uint32_t quality = 0;
        if (!direct3d->CheckMultiSampleType(c.adapterOrdinal, c.deviceType, c.backBufferFormat,
                                            c.windowed != 0, type, &quality))
            continue;
        // The two lists run in parallel: the quality count at an index belongs to the type at the
        // same index.
        c.multisampleTypes.push_back(type);
        c.multisampleQualities.push_back(quality);
        // Collects sample levels over all combinations, without duplicates, leaving out the
        // non-maskable type and anything above 8.
        if (type != 1 && type < 9 && !Contains(multisampleLevels, type))
            multisampleLevels.push_back(type);
    }
}

// The types were checked against the back buffer only. If the depth format D16 refuses type 4, the
// pair {D16, 4} is recorded, and both stay available in other pairings.
void DXDeviceEnumeration::FillConflicts(DXFormatCombination& c)
{
    for (uint32_t depth : c.depthStencilFormats) {
        for (int32_t type : c.multisampleTypes) {
            if (!direct3d->CheckMultiSampleType(c.adapterOrdinal, c.deviceType, depth,
                                                c.windowed != 0, type, nullptr))
                c.conflicts.push_back({depth, type});
        }
    }
}

void DXDeviceEnumeration::FillVertexProcessing(const DXDeviceRecord& device,
                                               DXFormatCombination& c)
{
    // A null confirmDevice accepts everything. Otherwise the callback may refuse each type, and a
    // combination left with none is discarded by the caller.
    auto offer = [&](int32_t type) {
        if (confirmDevice == nullptr || confirmDevice(device.caps, type, c.backBufferFormat))
            c.vertexProcessingTypes.push_back(type);
    };
    // Types are offered from pure hardware down to software, and that order is kept in the list. A
    // device without hardware transform gets software only.
    if ((device.caps.devCaps & dxf::DevCapsHwTransformAndLight) != 0) {
        if ((device.caps.devCaps & dxf::DevCapsPureDevice) != 0)
            offer(dxf::PureHardwareVp);
        offer(dxf::HardwareVp);
        if (usesMixedVertexProcessing)
            offer(dxf::MixedVp);
    }
    offer(dxf::SoftwareVp);
}

void DXDeviceEnumeration::FillPresentIntervals(const DXDeviceRecord& device,
                                               DXFormatCombination& c)
{
    for (uint32_t interval : kIntervals) {
        // Direct3D 9 allows the intervals two to four in fullscreen only.
        if (c.windowed != 0 && (interval == dxf::IntervalTwo || interval == dxf::IntervalThree ||
                                interval == dxf::IntervalFour))
            continue;
        // The default interval is 0 in Direct3D and has no capability bit, so the mask test alone
        // would always reject it.
        if (interval == dxf::IntervalDefault ||
            (device.caps.presentationIntervals & interval) != 0)
            c.presentIntervals.push_back(interval);
    }
}
