// An interface on a 640 x 480 screen (unless a test sets another size)
// whose texture lookups find every name (index by first request) except
// those listed as missing, and whose quads are recorded.
#pragma once

#include "ui/interface.h"
#include "ui/interface_graphics.h"
#include "ui/ui_test_support.h"

#include <set>
#include <string>
#include <vector>

class TestInterfaceGraphics : public DXInterfaceGraphics {
public:
    int32_t ScreenWidth() const override { return width; }
    int32_t ScreenHeight() const override { return height; }
    DXRectBuilder* RectBuilder() override { return &builder; }
    int32_t FindTexture(std::vector<DXTexturePack*>& list, const char* name, const char*, const char*,
                        bool) override
    {
        asked.push_back(name);
        if (missing.count(name) != 0)
            return -1;
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name)
                return static_cast<int32_t>(i);
        }
        names.push_back(name);
        list.push_back(nullptr);
        return static_cast<int32_t>(names.size()) - 1;
    }
    IDirect3DDevice9* Device() override { return nullptr; }

    int32_t Index(const std::string& name) const
    {
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name)
                return static_cast<int32_t>(i);
        }
        return -1;
    }

    int32_t width = 640;
    int32_t height = 480;
    RecordingRectBuilder builder;
    std::vector<std::string> names;
    std::vector<std::string> asked;
    std::set<std::string> missing;
};

// A ready interface at the given scale bound to the test graphics.
struct TestInterface {
    explicit TestInterface(float scale = 100.0f) : ui(scale)
    {
        ui.graphics = &graphics;
        ui.Init("Interface", ".png");
    }
    ~TestInterface() { ui.textureSets.clear(); }

    TestInterfaceGraphics graphics;
    DXInterface ui;
};
