/*
 * Turns a tree of pass descriptions into run-time nodes and draws them through the device. Build
 * makes the nodes, numbers them, merges equal ones, then gives each unmerged pass a size, a quad
 * and, below the root, a target. Run copies the frame, clears the pooled targets if a clear is
 * pending, and walks down from the root so that a pass draws after its inputs. The input-first
 * number ties both halves together: Setup uses it to decide when a target may be reused, and
 * drawing follows the same order. The pools keep their own reference to every quad and target,
 * apart from those the nodes hold.
 */
#include "environment/lighting/post_process_chain.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>

namespace {

// Every node of the tree in input-first order.
void Collect(PostProcessNode& node, std::vector<PostProcessNode*>& out)
{
    for (auto& input : node.inputs)
        Collect(*input, out);
    out.push_back(&node);
}

// Returns the next free number, so a pass over two leaves numbered 0 and 1 gets 2 and hands back
// 3. The walk is the same as Collect's, so a node's number is also its position in that list.
uint32_t Number(PostProcessNode& node, uint32_t next)
{
    for (auto& input : node.inputs)
        next = Number(*input, next);
    node.order = next;
    node.lastUse = next;
    return next + 1;
}

uint32_t Depth(PostProcessNode& node)
{
    uint32_t deepest = 0;
    bool any = false;
    for (auto& input : node.inputs) {
        deepest = std::max(deepest, Depth(*input));
        any = true;
    }
    node.depth = any ? deepest + 1 : 0;
    return node.depth;
}

// Compares whole sub-trees before Setup has run, when only leaves have a result. The depth test is
// a cheap early rejection and needs Depth to have run. Effects match by pointer, not by name.
bool Equal(const PostProcessNode& a, const PostProcessNode& b)
{
    if (a.inputs.size() != b.inputs.size() || a.depth != b.depth || a.effect != b.effect)
        return false;
    if (a.effect == nullptr && a.result != b.result)
        return false;
    for (size_t i = 0; i < a.inputs.size(); ++i) {
        if (!Equal(*a.inputs[i], *b.inputs[i]))
            return false;
    }
    return true;
}

} // namespace

PostProcessChain::PostProcessChain(std::unique_ptr<PostProcessDevice> device) : m_device(std::move(device))
{
    CreateSceneCopy();
}

PostProcessChain::~PostProcessChain() { Release(); }

// A tree built earlier still points at the old texture through its leaves, so the new copy is read
// only after a Build whose description names it. If the target size is unavailable the copy stays
// null and Run skips copying the frame.
void PostProcessChain::CreateSceneCopy()
{
    if (m_sceneCopy != nullptr)
        m_device->Release(m_sceneCopy);
    m_sceneCopy = nullptr;
    uint32_t width = 0, height = 0;
    if (m_device->TargetSize(width, height))
        m_sceneCopy = m_device->CreateTarget(width, height);
    m_clearPending = true;
}

std::unique_ptr<PostProcessNode> PostProcessChain::MakeNode(const PostProcessDesc& desc, PostProcessNode* parent)
{
    auto node = std::make_unique<PostProcessNode>();
    node->parent = parent;
    node->name = desc.name;
    node->enable = desc.enable;
    if (!desc.name.empty()) {
        node->effect = m_device->OpenEffect(desc.name.c_str());
    } else if (desc.texture != nullptr) {
        node->result = desc.texture;
        // The leaf takes its own reference to a texture it did not create, because ReleaseNode
        // gives back every result alike.
        m_device->AddReference(desc.texture);
    }
    for (const PostProcessDesc& input : desc.inputs)
        node->inputs.push_back(MakeNode(input, node.get()));
    if (node->effect != nullptr) {
        for (const PostProcessParameter& parameter : desc.parameters) {
            // Parameters the effect lacks are dropped here, so Draw can set the remaining ones
            // without asking again.
            if (node->effect->HasParameter(parameter.name.c_str()))
                node->parameters.push_back(parameter);
        }
    }
    return node;
}

// Setup skips merged nodes, so their quad is null and only the effect or leaf texture is given
// back. The pools' own references are untouched.
void PostProcessChain::ReleaseNode(PostProcessNode& node)
{
    for (auto& input : node.inputs)
        ReleaseNode(*input);
    if (node.effect != nullptr)
        m_device->ReleaseEffect(node.effect);
    if (node.result != nullptr)
        m_device->Release(node.result);
    if (node.quad != nullptr)
        m_device->Release(node.quad);
    node.effect = nullptr;
    node.result = nullptr;
    node.quad = nullptr;
}

void PostProcessChain::Build(const PostProcessDesc& desc)
{
    if (m_root != nullptr)
        ReleaseNode(*m_root);
    m_root = MakeNode(desc, nullptr);
    // The order matters: merging compares depths and extends the uses that start from the numbers,
    // and Setup needs the finished merges to skip nodes and pick targets.
    Number(*m_root, 0);
    Depth(*m_root);
    ShareEqualNodes();
    uint32_t width = 0, height = 0;
    m_device->TargetSize(width, height);
    Setup(*m_root, width, height, false);
}

// The lower-numbered of two equal nodes renders for both and keeps its
// result until the later one's consumers have read it.
void PostProcessChain::ShareEqualNodes()
{
    std::vector<PostProcessNode*> nodes;
    Collect(*m_root, nodes);
    for (size_t j = 0; j < nodes.size(); ++j) {
        PostProcessNode& later = *nodes[j];
        for (size_t i = 0; i < j; ++i) {
            PostProcessNode& keeper = *nodes[i];
            // A node that is itself merged is never chosen as keeper, so one step along shared
            // always reaches a node that is set up; ResultOf follows just that one step.
            if (keeper.shared != nullptr || !Equal(keeper, later))
                continue;
            later.shared = &keeper;
            keeper.lastUse = std::max(keeper.lastUse, later.lastUse);
            break;
        }
    }
    // Consumers' last uses once every merge is done.
    for (PostProcessNode* node : nodes) {
        // For the world graph with depth of field and no bloom, night vision is node 2 and its
        // copy is node 8. Node 2 is read by the down filter, node 3, so it first gets 3 here; the
        // loop below raises it to 10, the combine pass that reads the copy.
        if (node->parent != nullptr)
            node->readUntil = node->parent->lastUse;
    }
    // Runs as a separate loop because the one above assigns readUntil outright and would overwrite
    // a raised value.
    for (PostProcessNode* node : nodes) {
        if (node->shared != nullptr && node->parent != nullptr)
            node->shared->readUntil = std::max(node->shared->readUntil, node->parent->lastUse);
    }
}

// Width and height are references carried through the whole input-first walk, so a pass scales the
// size left by the pass set up before it. From 1280 wide, a scale of 0.25 gives 320, and later
// passes stay at 320 until one scales again. Leaves and merged nodes leave the size alone.
void PostProcessChain::Setup(PostProcessNode& node, uint32_t& width, uint32_t& height, bool isChild)
{
    if (node.shared != nullptr)
        return;
    for (auto& input : node.inputs)
        Setup(*input, width, height, true);
    if (node.effect == nullptr)
        return;
    PostProcessEffect& effect = *node.effect;

    float scaleX = 1.0f, scaleY = 1.0f;
    if (!effect.TechniqueFloat("fScaleX", scaleX))
        scaleX = 1.0f;
    if (!effect.TechniqueFloat("fScaleY", scaleY))
        scaleY = 1.0f;
    width = static_cast<uint32_t>(static_cast<float>(width) * scaleX);
    height = static_cast<uint32_t>(static_cast<float>(height) * scaleY);
    node.width = width;
    node.height = height;

    node.quad = QuadFor(width, height);
    // The root gets no target, so Draw pushes nothing and it lands in the render target already
    // bound.
    if (isChild)
        node.result = TargetFor(node, width, height);

    node.inputNames.clear();
    for (uint32_t i = 0;; ++i) {
        std::string name = "g_txArg" + std::to_string(i);
        if (!effect.HasParameter(name.c_str()))
            break;
        node.inputNames.push_back(std::move(name));
    }

    // Kernels given in pixels of the node's output, handed over in texels.
    for (const auto& kernel : effect.PixelKernels()) {
        // Entries are counted at eight bytes each but travel as rows of four floats: 104 bytes
        // make 13 entries and a buffer of 52 floats. Only x and y are scaled, so an offset of 1
        // pixel at width 320 becomes 0.003125.
        const uint32_t count = effect.ParameterBytes(kernel.second.c_str()) / 8;
        if (count == 0)
            continue;
        std::vector<float> flat(static_cast<size_t>(count) * 4);
        auto* values = reinterpret_cast<float(*)[4]>(flat.data());
        if (!effect.GetVectors(kernel.second.c_str(), values, count))
            continue;
        for (uint32_t i = 0; i < count; ++i) {
            values[i][0] /= static_cast<float>(width);
            values[i][1] /= static_cast<float>(height);
        }
        effect.SetVectors(kernel.first.c_str(), values, count);
    }
}

PostProcessQuad* PostProcessChain::QuadFor(uint32_t width, uint32_t height)
{
    for (const PooledQuad& pooled : m_quads) {
        if (pooled.width == width && pooled.height == height) {
            m_device->AddReference(pooled.quad);
            return pooled.quad;
        }
    }
    PostProcessQuad* quad = m_device->CreateQuad(width, height);
    if (quad == nullptr)
        return nullptr;
    m_quads.push_back({quad, width, height});
    // The creation reference stays with the pool until Release; this second one belongs to the
    // node.
    m_device->AddReference(quad);
    return quad;
}

// A target of the size whose readers have all run before this node draws,
// else a new one; a "UniqueResult" pass always gets its own, never reused.
PostProcessTexture* PostProcessChain::TargetFor(const PostProcessNode& node, uint32_t width, uint32_t height)
{
    bool unique = false;
    if (!node.effect->TechniqueBool("UniqueResult", unique))
        unique = false;
    const uint32_t releaseOrder = unique ? std::numeric_limits<uint32_t>::max() : node.readUntil;
    if (!unique) {
        for (PooledTarget& pooled : m_targets) {
            // The comparison is strict so that a pass never draws into a texture it reads. A
            // target read until 4 is refused to node 4 and may go to node 5. The maximum value
            // given to unique targets is never below a node's number.
            if (pooled.width == width && pooled.height == height && pooled.releaseOrder < node.order) {
                pooled.releaseOrder = releaseOrder;
                m_device->AddReference(pooled.texture);
                return pooled.texture;
            }
        }
    }
    PostProcessTexture* texture = m_device->CreateTarget(width, height);
    if (texture == nullptr)
        return nullptr;
    m_targets.push_back({texture, width, height, releaseOrder});
    m_device->AddReference(texture);
    return texture;
}

// Must agree with Render about where a bypassed pass's image ends up, and reads the enable bytes
// at draw time, so switching a pass needs no rebuild.
PostProcessTexture* PostProcessChain::ResultOf(const PostProcessNode& node) const
{
    const PostProcessNode* at = node.shared != nullptr ? node.shared : &node;
    while (at->Bypassed() && !at->inputs.empty()) {
        const PostProcessNode& first = *at->inputs.front();
        // An input with an effect has drawn into the bypassed pass's own target, so that target is
        // the answer. A leaf draws nothing, so its texture is read directly: with night vision
        // off, readers get the scene copy.
        if (first.effect != nullptr)
            break;
        at = &first;
    }
    return at->result;
}

void PostProcessChain::Render(PostProcessNode& node)
{
    if (node.shared != nullptr)
        return;
    m_device->NodeStates();
    // A bypassed pass hands its own target to its first input.
    PostProcessNode* at = &node;
    PostProcessTexture* target = nullptr;
    bool bypassed = false;
    while (at->Bypassed()) {
        if (at->inputs.empty())
            return;
        // Only the outermost bypassed pass has a reader waiting, so its target is kept through a
        // run of bypassed passes. For a bypassed root it is null, which sends the drawing to the
        // bound target.
        if (!bypassed)
            target = at->result;
        bypassed = true;
        at = at->inputs.front().get();
        if (at->shared != nullptr)
            return;
    }
    for (auto& input : at->inputs)
        Render(*input);
    if (at->effect == nullptr)
        return;
    Draw(*at, bypassed ? target : at->result);
}

void PostProcessChain::Draw(PostProcessNode& node, PostProcessTexture* target)
{
    PostProcessEffect& effect = *node.effect;
    if (target != nullptr)
        m_device->PushTarget(target);
    m_device->SetQuad(node.quad);
    // Input i goes to the effect's i-th texture argument; the shorter of the two lists sets the
    // limit.
    for (size_t i = 0; i < node.inputNames.size() && i < node.inputs.size(); ++i)
        effect.SetTexture(node.inputNames[i].c_str(), ResultOf(*node.inputs[i]));
    for (const PostProcessParameter& parameter : node.parameters) {
        // Values are read through their pointers at each draw, so changes in the settings show up
        // in the next run.
        if (parameter.value == nullptr)
            continue;
        if (parameter.type == PostProcessParameter::Float)
            effect.SetFloat(parameter.name.c_str(), *parameter.value);
        else
            effect.SetVector(parameter.name.c_str(), parameter.value);
    }
    const uint32_t passes = effect.Begin();
    for (uint32_t pass = 0; pass < passes; ++pass) {
        effect.BeginPass(pass);
        m_device->DrawQuad();
        effect.EndPass();
    }
    effect.End();
    if (target != nullptr)
        m_device->PopTarget();
}

void PostProcessChain::Run()
{
    if (m_root == nullptr)
        return;
    if (m_sceneCopy != nullptr)
        m_device->CopyFrame(m_sceneCopy);
    // The clear comes before rendering so that no pass reads old contents on the first run after a
    // new scene copy. The flag stays set while there is no tree, since Run has returned by then.
    if (m_clearPending) {
        for (const PooledTarget& pooled : m_targets) {
            m_device->PushTarget(pooled.texture);
            m_device->ClearTarget();
            m_device->PopTarget();
        }
        m_clearPending = false;
    }
    m_device->BeginRun();
    Render(*m_root);
    m_device->EndRun();
}

// Nodes give back their references before the pools drop theirs. Pointers and lists are emptied,
// so the destructor may call this again after an explicit call.
void PostProcessChain::Release()
{
    if (m_sceneCopy != nullptr)
        m_device->Release(m_sceneCopy);
    m_sceneCopy = nullptr;
    if (m_root != nullptr)
        ReleaseNode(*m_root);
    m_root.reset();
    for (const PooledTarget& pooled : m_targets)
        m_device->Release(pooled.texture);
    m_targets.clear();
    for (const PooledQuad& pooled : m_quads)
        m_device->Release(pooled.quad);
    m_quads.clear();
}
