/*
 * Each search walks adapters, their devices and their format combinations, holds the best
 * candidate so far and stops early at a HAL combination with ideal formats. The winner then goes
 * into its own slot of the settings, with the remaining values filled in by StoreCommon. The
 * choices point at the enumeration's records, so it must be filled first and not released while
 * they are in use. Each success also sets isWindowed, so the last successful search decides what
 * Current returns.
 */
#include "render/device/device_settings.h"

#include "core/error_reporter.h"
#include "render/device/device_formats.h"

namespace {

// With both requirements set no device passes, since a record has a single type.
bool DeviceAllowed(const DXDeviceRecord& device, DXDeviceRequirements requirements)
{
    if (requirements.requireHal && device.deviceType != dxf::Hal)
        return false;
    if (requirements.requireReference && device.deviceType != dxf::Reference)
        return false;
    return true;
}

// The last multisample type of the combination with its highest quality.
void StoreMultisample(const DXFormatCombination& c, DXDeviceChoice& choice)
{
    // The two lists run in parallel, so both last entries describe the same type. Qualities count
    // from 0: four levels give quality 3, and an empty list or a count of 0 gives 0.
    choice.multisampleType = c.multisampleTypes.empty() ? 0 : c.multisampleTypes.back();
    const uint32_t levels = c.multisampleQualities.empty() ? 0 : c.multisampleQualities.back();
    choice.multisampleQuality = levels > 0 ? levels - 1 : 0;
}

void StoreCommon(const DXDeviceEnumeration& enumeration, const DXFormatCombination& c, bool vsync,
                 DXDeviceChoice& choice)
{
    // The first listed format is taken; 0 stands for no depth buffer.
    choice.depthStencilFormat = enumeration.usesDepthBuffer && !c.depthStencilFormats.empty()
                                    ? c.depthStencilFormats.front()
                                    : 0;
    StoreMultisample(c, choice);
    choice.vertexProcessing = c.vertexProcessingTypes.empty() ? 0 : c.vertexProcessingTypes.front();
    choice.presentInterval = vsync ? dxf::IntervalOne : dxf::IntervalImmediate;
}

} // namespace

bool FindFullscreenSettings(const DXDeviceEnumeration& enumeration, DXAdapterSource& source,
                            DXDeviceRequirements requirements, bool vsync,
                            DXDeviceSettings& settings)
{
    DXAdapterRecord* bestAdapter = nullptr;
    DXDeviceRecord* bestDevice = nullptr;
    DXFormatCombination* best = nullptr;
    YDisplayMode bestDesktop = {};
    bool done = false;

    for (DXAdapterRecord* adapter : enumeration.adapters) {
        // Read per adapter, because each can have its own desktop format. The query's result is
        // not tested, so the mode starts as zeros.
        YDisplayMode desktop = {};
        source.GetAdapterDisplayMode(adapter->adapterOrdinal, desktop);
        for (DXDeviceRecord* device : adapter->devices) {
            if (!DeviceAllowed(*device, requirements))
                continue;
            for (DXFormatCombination* c : device->combinations) {
                if (c->windowed)
                    continue;
                const bool hal = c->deviceType == dxf::Hal;
                const bool matchesDesktop =
                    c->adapterFormat == desktop.format && c->adapterFormat == c->backBufferFormat;
                // The null test must come first, as the later terms read bestDevice and best. With
                // an X8R8G8B8 desktop, a HAL combination on R5G6B5 gives way to one on X8R8G8B8
                // with an A8R8G8B8 back buffer, and that one to X8R8G8B8 for both, which ends the
                // search. Otherwise the earlier candidate stays.
                const bool take =
                    best == nullptr || (bestDevice->deviceType != dxf::Hal && hal) ||
                    (hal && best->adapterFormat != desktop.format &&
                     c->adapterFormat == desktop.format) ||
                    (hal && matchesDesktop);
                if (!take)
                    continue;
                bestAdapter = adapter;
                bestDevice = device;
                best = c;
                // Kept beside the adapter because the mode search below needs the winner's
                // desktop, not that of the last adapter visited.
                bestDesktop = desktop;
                if (hal && matchesDesktop) {
                    done = true;
                    break;
                }
            }
            // A break leaves one loop only, so the flag carries the stop outwards.
            if (done)
                break;
        }
        if (done)
            break;
    }
    if (best == nullptr)
        return false;

    YDisplayMode mode = {};
    bool taken = false;
    for (const YDisplayMode& m : bestAdapter->displayModes) {
        if (m.format != best->adapterFormat)
            continue;
        if (m.width == bestDesktop.width && m.height == bestDesktop.height &&
            m.refreshRate == bestDesktop.refreshRate) {
            mode = m;
            taken = true;
            break;
        }
        // Without an exact match the first mode of the right format is held until one of the
        // desktop's width replaces it, and the last such mode wins. For a 1920x1080 desktop at 60
        // Hz, the list 1024x768, 1920x1080 at 50 Hz, 1920x1200 ends with 1920x1200. If no mode has
        // the format, the mode stays zero.
        if (m.width == bestDesktop.width || !taken) {
            mode = m;
            taken = true;
        }
    }

    DXDeviceChoice& choice = settings.fullscreen;
    // The settings are written only from here on, so a failed search leaves them as they were.
    settings.isWindowed = 0;
    choice.adapter = bestAdapter;
    choice.device = bestDevice;
    choice.combination = best;
    choice.displayMode = mode;
    StoreCommon(enumeration, *best, vsync, choice);
    return true;
}

bool FindWindowedSettings(const DXDeviceEnumeration& enumeration, DXAdapterSource& source,
                          DXDeviceRequirements requirements, bool vsync,
                          DXDeviceSettings& settings)
{
    YDisplayMode desktop = {};
    // This mode is only stored in the choice; it plays no part in the search below.
    source.GetAdapterDisplayMode(0, desktop);

    DXAdapterRecord* bestAdapter = nullptr;
    DXDeviceRecord* bestDevice = nullptr;
    DXFormatCombination* best = nullptr;
    bool done = false;
    for (DXAdapterRecord* adapter : enumeration.adapters) {
        for (DXDeviceRecord* device : adapter->devices) {
            if (!DeviceAllowed(*device, requirements))
                continue;
            for (DXFormatCombination* c : device->combinations) {
                if (!c->windowed)
                    continue;
                const bool hal = c->deviceType == dxf::Hal;
                const bool sameFormats = c->adapterFormat == c->backBufferFormat;
                // The first candidate is taken, a HAL one replaces a non-HAL one, and a HAL one
                // with equal formats replaces whatever is held and ends the search. The desktop
                // format is not compared, unlike in full screen.
                const bool take = best == nullptr ||
                                  (bestDevice->deviceType != dxf::Hal && hal) ||
                                  (hal && sameFormats);
                if (!take)
                    continue;
                bestAdapter = adapter;
                bestDevice = device;
                best = c;
                if (hal && sameFormats) {
                    done = true;
                    break;
                }
            }
            if (done)
                break;
        }
        if (done)
            break;
    }
    if (best == nullptr)
        return ReportError(nullptr, "No Windowed Device Combo found");

    DXDeviceChoice& choice = settings.windowed;
    settings.isWindowed = 1;
    choice.adapter = bestAdapter;
    choice.device = bestDevice;
    choice.combination = best;
    choice.displayMode = desktop;
    StoreCommon(enumeration, *best, vsync, choice);
    return true;
}
