// The skinned-mesh effects are written for every macro combination the
// character meshes open them with.
#include "effects/effect_set.h"
#include "effects/effect_writer.h"
#include "effects/shader_assembler.h"

#include <gtest/gtest.h>

#include <string>

// Builds both skin effects for one to four bones with texture blending off and on, 2 x 4 x 2 = 16
// effects, writes each to bytes and counts the bone fetches in its vertex shader.
TEST(SkinEffects, WrittenForEveryBoneCountAndTextureBlend)
{
    for (const char* file : {"Skin.fx", "SkinTween.fx"}) {
        const FxEffectSource* source = FindEffectSource(file);
        ASSERT_NE(source, nullptr) << file;
        for (int bones = 1; bones <= 4; ++bones) {
            for (const char* blend : {"0", "1"}) {
                // Starts from the first of the client's global macro sets alone; the bone and
                // blend macros are added behind it.
                DXMacroList macros = ClientGlobalMacroSets(8).front();
                macros.emplace_back("BONE_NUMBER", std::to_string(bones));
                macros.emplace_back("TEXTURE_BLEND", blend);
                const FxEffect fx = source->build(macros);
                std::vector<uint8_t> bytes;
                std::string error;
                EXPECT_TRUE(WriteEffectFile(fx, bytes, error)) << file << " " << bones << ": " << error;
                // Each extra bone adds its fetch: mova, three dp4, a weight.
                const std::string& vertex = fx.techniques[0].passes[0].states[0].assembly;
                size_t fetches = 0;
                // Counts by text, so the name must stand nowhere in the assembly but in a bone's
                // fetch.
                for (size_t at = vertex.find("mova"); at != std::string::npos; at = vertex.find("mova", at + 1))
                    ++fetches;
                EXPECT_EQ(fetches, static_cast<size_t>(bones)) << file;
            }
        }
    }
}
