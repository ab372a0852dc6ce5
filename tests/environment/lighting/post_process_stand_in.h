// A scripted stand-in for the post-process graph's device: effects made from
// a table of names with their parameters and technique annotations, render
// targets and quads as counted records, and a log of what each draw wrote
// and read.
#pragma once

#include "environment/lighting/post_process_device.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// CreateTarget hands this out with one reference already counted. Releasing only lowers the
// number, and the device keeps the record, so a test can still read the content after the last
// release and compare the count with what it expects.
struct PostProcessTexture {
    int32_t id = 0;
    uint32_t width = 0, height = 0;
    int32_t references = 1;
    std::string content; // the pass that drew it last, or what the test put there
};

struct PostProcessQuad {
    uint32_t width = 0, height = 0;
    int32_t references = 1;
};

// What an effect of the script holds.
struct ScriptedEffect {
    // HasParameter answers from this list alone. A name found only among the vectors or texels
    // counts as absent, so a script has to list it here too.
    std::vector<std::string> parameters;
    std::map<std::string, float> floats;      // technique annotations
    std::map<std::string, bool> bools;        // technique annotations
    std::map<std::string, std::string> texels; // parameter -> its "ConvertPixelsToTexels"
    // Eight floats make two vectors, which ParameterBytes reports as 8 / 4 * 8 = 16 bytes.
    std::map<std::string, std::vector<float>> vectors; // initial values, 4 a vector, byte size 8 a vector
};

// One draw: the pass, the texture it drew into (0 for the back buffer), the
// contents of the textures it read by input name, its float and vector
// parameters as set.
struct StandInDraw {
    std::string pass;
    int32_t target = 0;
    uint32_t targetWidth = 0, targetHeight = 0;
    // The content is copied when the texture is set, so later passes that draw into the same
    // texture do not change what an earlier draw is seen to have read.
    std::map<std::string, std::string> read;
    std::map<std::string, int32_t> readIds;
    std::map<std::string, float> floats;
    std::map<std::string, std::vector<float>> vectors;
};

class StandInPostProcessDevice;

// Gathers the parameters set on it in m_pending and hands a copy to the device when a pass begins.
// Each effect works on its own copy of the script entry, so vectors written by SetVectors do not
// reach the device's script.
class StandInEffect : public PostProcessEffect {
public:
    StandInEffect(StandInPostProcessDevice& device, std::string name, ScriptedEffect script)
        : m_device(device), m_name(std::move(name)), m_script(std::move(script))
    {
    }
    bool HasParameter(const char* name) const override
    {
        for (const std::string& p : m_script.parameters)
            if (p == name)
                return true;
        return false;
    }
    bool TechniqueFloat(const char* annotation, float& value) const override
    {
        // A missing annotation returns false and leaves the caller's value as it was, so a default
        // put there beforehand survives.
        auto it = m_script.floats.find(annotation);
        if (it == m_script.floats.end())
            return false;
        value = it->second;
        return true;
    }
    bool TechniqueBool(const char* annotation, bool& value) const override
    {
        auto it = m_script.bools.find(annotation);
        if (it == m_script.bools.end())
            return false;
        value = it->second;
        return true;
    }
    std::vector<std::pair<std::string, std::string>> PixelKernels() const override
    {
        // The pairs come out sorted by parameter name, because the map is ordered, and not in the
        // order the script gave them.
        return {m_script.texels.begin(), m_script.texels.end()};
    }
    uint32_t ParameterBytes(const char* name) const override
    {
        auto it = m_script.vectors.find(name);
        // The division drops an incomplete vector: six floats count as one vector and give 8
        // bytes. An unknown name gives 0.
        return it == m_script.vectors.end() ? 0u : static_cast<uint32_t>(it->second.size() / 4 * 8);
    }
    bool GetVectors(const char* name, float (*out)[4], uint32_t count) override
    {
        auto it = m_script.vectors.find(name);
        // Too few stored floats fail before anything is written to out. More than asked for is
        // accepted, and the first count vectors are copied.
        if (it == m_script.vectors.end() || it->second.size() < count * 4u)
            return false;
        for (uint32_t i = 0; i < count; ++i)
            for (int c = 0; c < 4; ++c)
                out[i][c] = it->second[i * 4 + c];
        return true;
    }
    bool SetVectors(const char* name, const float (*values)[4], uint32_t count) override
    {
        // An unknown name gets an entry here, so this succeeds for any name. The old array is
        // replaced as a whole, and ParameterBytes follows the new length.
        std::vector<float>& to = m_script.vectors[name];
        to.clear();
        for (uint32_t i = 0; i < count; ++i)
            to.insert(to.end(), values[i], values[i] + 4);
        return true;
    }
    void SetTexture(const char* name, PostProcessTexture* texture) override
    {
        // A null texture is recorded as "(none)" with id 0, which differs from a name that was
        // never set and so has no entry at all.
        m_pending.read[name] = texture != nullptr ? texture->content : "(none)";
        m_pending.readIds[name] = texture != nullptr ? texture->id : 0;
    }
    void SetFloat(const char* name, float value) override { m_pending.floats[name] = value; }
    void SetVector(const char* name, const float value[4]) override
    {
        m_pending.vectors[name] = std::vector<float>(value, value + 4);
    }
    // One pass for each effect, so a run of an effect adds a single entry to the device's draws.
    uint32_t Begin() override { return 1; }
    void BeginPass(uint32_t) override;
    void EndPass() override {}
    // The reset waits for End, so parameters set before Begin still reach the pass, while none of
    // them leak into the next use of the effect.
    void End() override { m_pending = StandInDraw(); }

    // Looking up an unknown name inserts an empty array, which is why this method is not const.
    const std::vector<float>& Vectors(const char* name) { return m_script.vectors[name]; }
    int32_t references = 1;

private:
    StandInPostProcessDevice& m_device;
    std::string m_name;
    ScriptedEffect m_script;
    StandInDraw m_pending;
};

// Owns every texture, quad and effect it hands out and erases none of them, so the raw pointers
// stay valid as long as the device lives, whatever their reference counts say.
class StandInPostProcessDevice : public PostProcessDevice {
public:
    StandInPostProcessDevice(uint32_t width, uint32_t height, std::map<std::string, ScriptedEffect> script)
        : frameWidth(width), frameHeight(height), m_script(std::move(script))
    {
    }

    PostProcessEffect* OpenEffect(const char* name) override
    {
        // A second open of a name returns the same object with its count raised, including any
        // vectors changed since the first open.
        auto open = effects.find(name);
        if (open != effects.end()) {
            ++open->second->references;
            return open->second.get();
        }
        auto it = m_script.find(name);
        if (it == m_script.end())
            return nullptr;
        // The slot is made only after the script is known to hold the name. An earlier lookup with
        // [] would leave a null entry that the next open would dereference.
        auto& slot = effects[name];
        slot = std::make_unique<StandInEffect>(*this, name, it->second);
        return slot.get();
    }
    // The cast relies on the effect having come from OpenEffect. At zero references it stays in
    // the map, and reopening raises the count again.
    void ReleaseEffect(PostProcessEffect* effect) override { --static_cast<StandInEffect*>(effect)->references; }
    bool TargetSize(uint32_t& width, uint32_t& height) override
    {
        width = frameWidth;
        height = frameHeight;
        return true;
    }
    PostProcessTexture* CreateTarget(uint32_t width, uint32_t height) override
    {
        // A refused target adds no record, so the ids of later textures have no gap.
        if (failTargets)
            return nullptr;
        auto texture = std::make_unique<PostProcessTexture>();
        // Ids start at 1 because 0 means the back buffer as a draw's target and no texture as an
        // input. The first texture has id 1 at index 0.
        texture->id = static_cast<int32_t>(textures.size()) + 1;
        texture->width = width;
        texture->height = height;
        textures.push_back(std::move(texture));
        return textures.back().get();
    }
    void AddReference(PostProcessTexture* texture) override { ++texture->references; }
    void Release(PostProcessTexture* texture) override { --texture->references; }
    PostProcessQuad* CreateQuad(uint32_t width, uint32_t height) override
    {
        quads.push_back(std::make_unique<PostProcessQuad>());
        quads.back()->width = width;
        quads.back()->height = height;
        return quads.back().get();
    }
    void AddReference(PostProcessQuad* quad) override { ++quad->references; }
    void Release(PostProcessQuad* quad) override { --quad->references; }
    void CopyFrame(PostProcessTexture* texture) override
    {
        texture->content = "frame";
        log.push_back("CopyFrame");
    }
    void PushTarget(PostProcessTexture* texture) override { m_targets.push_back(texture); }
    // Each pop needs a push before it, since pop_back on an empty vector is undefined.
    void PopTarget() override { m_targets.pop_back(); }
    void ClearTarget() override
    {
        // With no target pushed, the back buffer is current, and a clear of it leaves no trace in
        // the log.
        if (!m_targets.empty()) {
            m_targets.back()->content = "cleared";
            log.push_back("Clear " + std::to_string(m_targets.back()->id));
        }
    }
    void BeginRun() override { log.push_back("BeginRun"); }
    void EndRun() override { log.push_back("EndRun"); }
    void NodeStates() override {}
    void SetQuad(PostProcessQuad* quad) override { m_quad = quad; }
    // The draw is recorded at BeginPass, so this adds nothing, and a parameter set between
    // BeginPass and here would be missing from the record.
    void DrawQuad() override {}

    // The effect's draw lands in the current target.
    void Drawn(const std::string& pass, StandInDraw draw)
    {
        draw.pass = pass;
        PostProcessTexture* target = m_targets.empty() ? nullptr : m_targets.back();
        draw.target = target != nullptr ? target->id : 0;
        if (target != nullptr) {
            draw.targetWidth = target->width;
            draw.targetHeight = target->height;
            // The inputs were copied before this point, so a pass that reads its own target still
            // shows the former content as read.
            target->content = pass;
        }
        draws.push_back(std::move(draw));
    }

    // The count check keeps a lookup of an unopened name from inserting a null entry.
    StandInEffect* Effect(const char* name) { return effects.count(name) ? effects[name].get() : nullptr; }

    uint32_t frameWidth, frameHeight;
    bool failTargets = false;
    std::vector<std::unique_ptr<PostProcessTexture>> textures;
    std::vector<std::unique_ptr<PostProcessQuad>> quads;
    std::map<std::string, std::unique_ptr<StandInEffect>> effects;
    std::vector<StandInDraw> draws;
    // Copies, clears and run marks go here, but draws do not, so the order of a clear against a
    // draw cannot be read from it.
    std::vector<std::string> log;

private:
    std::map<std::string, ScriptedEffect> m_script;
    std::vector<PostProcessTexture*> m_targets;
    PostProcessQuad* m_quad = nullptr;
};

// Defined after both classes because it needs the device's full definition, and inline because the
// header may be included by several sources. The pass number is ignored: the effect's name
// identifies the draw.
inline void StandInEffect::BeginPass(uint32_t) { m_device.Drawn(m_name, m_pending); }
