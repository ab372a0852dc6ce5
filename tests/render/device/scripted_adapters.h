// An adapter source that answers from a script: adapters with their modes,
// desktop mode and description, device types with their capabilities, and
// which format, depth and multisample checks pass.
#pragma once

#include "render/device/device_enumeration.h"
#include "render/device/device_formats.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Answers an adapter source's questions from plain data, so device enumeration can be tested
// without asking real hardware. A test fills the adapter list and may replace the acceptance
// function or the multisample list. The mode count and the indexed mode reads go through one
// filter by format, so they agree while the script stays unchanged. The device types an adapter
// has are those in its capability list, while the depth and multisample checks ignore adapter and
// device type.
struct ScriptedAdapter {
    std::string description = "Scripted Adapter";
    std::vector<YDisplayMode> modes;  // in the order the device lists them
    YDisplayMode desktop = {1280, 1024, 60, dxf::X8R8G8B8};
    // Device types that answer their capabilities, with them.
    std::vector<YDeviceCaps> deviceTypes;
};

class ScriptedAdapters : public DXAdapterSource {
public:
    std::vector<ScriptedAdapter> adapters;
    // (adapter, device type, adapter format, back-buffer format, windowed)
    std::function<bool(uint32_t, uint32_t, uint32_t, uint32_t, bool)> acceptsType =
        [](uint32_t, uint32_t, uint32_t adapterFormat, uint32_t backBuffer, bool) {
            // For an X8R8G8B8 adapter format, X8R8G8B8 and A8R8G8B8 back buffers pass and other
            // formats fail, windowed or not.
            return backBuffer == adapterFormat || backBuffer == dxf::A8R8G8B8;
        };
    // Multisample types the back buffers accept (0 always).
    std::vector<int32_t> multisampleTypes = {0};

    uint32_t GetAdapterCount() override { return static_cast<uint32_t>(adapters.size()); }
    bool GetAdapterIdentifier(uint32_t adapter, DXAdapterIdentifier& identifier) override
    {
        // Zeroing first also supplies the terminator that strncpy leaves out when the description
        // fills the whole limit.
        std::memset(&identifier, 0, sizeof identifier);
        std::strncpy(identifier.description, adapters[adapter].description.c_str(),
                     sizeof identifier.description - 1);
        return true;
    }
    uint32_t GetAdapterModeCount(uint32_t adapter, uint32_t format) override
    {
        return static_cast<uint32_t>(ModesOf(adapter, format).size());
    }
    bool EnumAdapterModes(uint32_t adapter, uint32_t format, uint32_t index,
                          YDisplayMode& mode) override
    {
        // The index counts within the modes of this format, not within the script. With three
        // modes of which two match, 0 and 1 are valid and 2 ends the enumeration.
        std::vector<YDisplayMode> modes = ModesOf(adapter, format);
        if (index >= modes.size())
            return false;
        mode = modes[index];
        return true;
    }
    bool GetAdapterDisplayMode(uint32_t adapter, YDisplayMode& mode) override
    {
        if (adapter >= adapters.size())
            return false;
        // The desktop mode is a separate field and need not appear among the listed modes.
        mode = adapters[adapter].desktop;
        return true;
    }
    int32_t GetDeviceCaps(uint32_t adapter, uint32_t deviceType, YDeviceCaps& caps) override
    {
        // The first entry of the asked type wins; a later duplicate is not reached.
        for (const YDeviceCaps& c : adapters[adapter].deviceTypes) {
            if (c.deviceType == deviceType) {
                caps = c;
                return 0;
            }
        }
        // The set high bit makes the value negative as an int32_t, and caps is left untouched.
        return static_cast<int32_t>(0x8876086Au);  // not available
    }
    bool CheckDeviceType(uint32_t adapter, uint32_t deviceType, uint32_t adapterFormat,
                         uint32_t backBufferFormat, bool windowed) override
    {
        return acceptsType(adapter, deviceType, adapterFormat, backBufferFormat, windowed);
    }
    bool CheckDepthFormat(uint32_t, uint32_t, uint32_t, uint32_t depthFormat) override
    {
        return depthFormat == dxf::D24S8 || depthFormat == dxf::D16;
    }
    bool CheckDepthStencilMatch(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override
    {
        return true;
    }
    bool CheckMultiSampleType(uint32_t, uint32_t, uint32_t surfaceFormat, bool, int32_t type,
                              uint32_t* qualityLevels) override
    {
        bool accepted = false;
        // The list is matched exactly and is not a maximum: {0, 4} accepts 4 but refuses 2.
        for (int32_t t : multisampleTypes)
            accepted = accepted || t == type;
        // Depth formats accept no multisampling beyond 2.
        if (surfaceFormat == dxf::D16 && type > 2)
            accepted = false;
        // An accepted type 4 reports 5 levels, an accepted 0 reports 1, and a refused type reports
        // 0.
        if (qualityLevels != nullptr)
            *qualityLevels = accepted ? 1u + static_cast<uint32_t>(type) : 0u;
        return accepted;
    }

    static YDeviceCaps Caps(uint32_t deviceType, uint32_t devCaps = dxf::DevCapsHwTransformAndLight)
    {
        YDeviceCaps caps;
        caps.deviceType = deviceType;
        caps.devCaps = devCaps;
        caps.presentationIntervals = dxf::IntervalImmediate | dxf::IntervalOne | dxf::IntervalTwo;
        caps.vertexShaderVersion = dxf::VertexShader(2, 0);
        caps.pixelShaderVersion = dxf::PixelShader(2, 0);
        return caps;
    }

private:
    std::vector<YDisplayMode> ModesOf(uint32_t adapter, uint32_t format) const
    {
        std::vector<YDisplayMode> out;
        // An unknown adapter gives an empty list, hence a mode count of 0 and a failed
        // enumeration.
        if (adapter >= adapters.size())
            return out;
        for (const YDisplayMode& m : adapters[adapter].modes) {
            if (m.format == format)
                out.push_back(m);
        }
        return out;
    }
};
