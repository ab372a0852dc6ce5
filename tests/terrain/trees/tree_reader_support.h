// The tree runtime's process-wide settings as the world sets them (runtime
// coordinate system and id 3, upside-down texture coordinates), an empty
// error queue, and the settings put back afterwards.
#pragma once

#include "terrain/trees/coordinate_system.h"
#include "terrain/trees/error_queue.h"
#include "terrain/trees/srt_parser.h"
#include "terrain/trees/tree_core.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class TreeRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_system = Arbor::RuntimeCoordinateSystem();
        m_id = Arbor::RuntimeCoordinateSystemId();
        m_upsideDown = Arbor::UpsideDownTextureCoordinates();
        Arbor::SetRuntimeCoordinateSystemId(3);
        Arbor::SelectCoordinateSystem(3);
        Arbor::SetUpsideDownTextureCoordinates(true);
        Arbor::CErrorHandler::Clear();
    }
    void TearDown() override
    {
        Arbor::SetRuntimeCoordinateSystemId(m_id);
        Arbor::SelectCoordinateSystem(-1);
        for (int32_t id = 0; id < 4; ++id) {
            if (Arbor::GetCoordinateSystem(id) == m_system)
                Arbor::SelectCoordinateSystem(id);
        }
        Arbor::SetUpsideDownTextureCoordinates(m_upsideDown);
        Arbor::CErrorHandler::Clear();
    }

    // The queued texts, oldest first (each taken once).
    static std::vector<std::string> Errors()
    {
        std::vector<std::string> texts;
        std::string text;
        while (Arbor::CErrorHandler::TakeNextError(text))
            texts.push_back(text);
        return texts;
    }

    static bool Load(Arbor::CCore& core, const std::vector<uint8_t>& bytes, float scale = 1.0f)
    {
        return core.LoadFromMemory(bytes.data(), bytes.size(), scale);
    }

private:
    const Arbor::CCoordSysBase* m_system = nullptr;
    int32_t m_id = 0;
    bool m_upsideDown = false;
};
