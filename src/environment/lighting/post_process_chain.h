// The post-process graph at run time: the description turned into a tree
// of nodes that share equal sub-trees, take render targets from a pool keyed
// by size (a target is free again once the node that reads it has run) and
// quads from a pool per size, and are rendered inputs first over a copy of
// the frame. Lives from one device reset to the next loss; main thread.
#pragma once

#include "environment/lighting/post_process_desc.h"
#include "environment/lighting/post_process_device.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct PostProcessNode {
    PostProcessEffect* effect = nullptr; // null for a leaf or a pass that did not open
    std::vector<std::string> inputNames; // "g_txArg0", "g_txArg1", ...
    std::vector<std::unique_ptr<PostProcessNode>> inputs;
    // The pooled target drawn into; a leaf's input texture; none for the root.
    PostProcessTexture* result = nullptr;
    PostProcessQuad* quad = nullptr;
    uint32_t lastUse = 0; // order until which the result must stay
    uint32_t order = 0;   // input-first number
    uint32_t depth = 0;   // 0 for a leaf
    // The latest last use of the nodes that read the result: the parent and
    // the parents of the nodes that share this one.
    uint32_t readUntil = 0;
    PostProcessNode* parent = nullptr;
    PostProcessNode* shared = nullptr; // the equal node rendered instead
    std::string name;
    std::vector<PostProcessParameter> parameters; // those the effect has
    const uint8_t* enable = nullptr;
    uint32_t width = 0, height = 0; // output size

    bool Bypassed() const { return enable != nullptr && *enable == 0; }
};

class PostProcessChain {
public:
    struct PooledTarget {
        PostProcessTexture* texture;
        uint32_t width, height;
        uint32_t releaseOrder;
    };
    struct PooledQuad {
        PostProcessQuad* quad;
        uint32_t width, height;
    };

    // Takes the device side and makes the scene copy.
    explicit PostProcessChain(std::unique_ptr<PostProcessDevice> device);
    ~PostProcessChain();
    PostProcessChain(const PostProcessChain&) = delete;
    PostProcessChain& operator=(const PostProcessChain&) = delete;

    // A new scene copy of render target 0's size; the next run clears every
    // pooled target once.
    void CreateSceneCopy();
    // Replaces the runtime tree.
    void Build(const PostProcessDesc& root);
    // Copies the frame and renders the tree into render target 0.
    void Run();
    // The scene copy, the tree and both pools.
    void Release();

    // What a node's consumers read: its result, or that of the node it
    // shares with, walked down through bypassed passes.
    PostProcessTexture* ResultOf(const PostProcessNode& node) const;

    PostProcessTexture* SceneCopy() const { return m_sceneCopy; }
    const PostProcessNode* Root() const { return m_root.get(); }
    const std::vector<PooledTarget>& Targets() const { return m_targets; }
    const std::vector<PooledQuad>& Quads() const { return m_quads; }

private:
    std::unique_ptr<PostProcessNode> MakeNode(const PostProcessDesc& desc, PostProcessNode* parent);
    void ReleaseNode(PostProcessNode& node);
    void ShareEqualNodes();
    void Setup(PostProcessNode& node, uint32_t& width, uint32_t& height, bool isChild);
    PostProcessQuad* QuadFor(uint32_t width, uint32_t height);
    PostProcessTexture* TargetFor(const PostProcessNode& node, uint32_t width, uint32_t height);
    void Render(PostProcessNode& node);
    void Draw(PostProcessNode& node, PostProcessTexture* target);

    std::unique_ptr<PostProcessDevice> m_device;
    std::unique_ptr<PostProcessNode> m_root;
    PostProcessTexture* m_sceneCopy = nullptr;
    bool m_clearPending = false;
    std::vector<PooledQuad> m_quads;
    std::vector<PooledTarget> m_targets;
};
