// Characters through the running client against the scripted server peer,
// with the sample world's human, its animations and its textures: the
// local player shown on the select screen keeps a model into the world, a
// world character fed walking snapshots plays its walk from the frames'
// world update, and a character of animation set 1 revived by the server
// stops its death animation.
#include "entities/animation/bone_names.h"
#include "entities/animation/character_animation.h"
#include "render/renderer.h"
#include "sample_world/sample_world.h"
#include "ui/interface.h"
#include "support/writers/pack_writer.h"
#include "world/character_messages.h"
#include "world/online_entry_fixture.h"
#include "world/world.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t Walker = 900;
constexpr uint32_t Fallen = 901;

// A character of the account (15): +12 id, +16 name (32), +48 appearance
// 0 to 3, +68 appearance 5 to 11, +100 height, +104 weight, +108 the eight
// stats; gender 0, an opaque skin, 1.80 m and 75 kg.
MessageBytes AccountCharacter(uint32_t id, const char* name)
{
    ByteWriter w;
    w.U32(id).Text(name, 32).I32(0).I32(0).I32(0).I32(0).Zeros(4);
    w.U32(0xFFC8A082u).I32(0).I32(0).I32(0).I32(1).I32(0).I32(1).Zeros(4).I32(180).I32(75);
    for (int i = 0; i < 8; ++i)
        w.I32(50);
    return BuildMessage(15, w);
}

// A human of the sample near the player; gender 1 takes animation set 1.
MessageBytes HumanSpawn(uint32_t id, int32_t gender, float x)
{
    SpawnFields s;
    s.id = id;
    s.sector = PlayerSector;
    s.x = x;
    s.y = 0.0f;
    s.z = 20.0f;
    s.scale = 1.8f;
    s.halfX = 0.35f;
    s.halfY = 0.95f;
    s.halfZ = 0.25f;
    s.classId = 0;
    s.looks[2] = gender;
    s.looks[5] = static_cast<int32_t>(0xFFC8A082u);  // the skin, opaque
    s.weight = 75;
    return SpawnMessage(s);
}

// 134: an animation with its play values on a character.
MessageBytes AnimationOn(uint32_t id, int32_t animation, uint8_t hold)
{
    ByteWriter w;
    w.U32(id).I32(animation).I32(0).U8(hold).Zeros(3).F32(1.0f).F32(0.0f).F32(0.0f).I32(0).I32(0).I32(0);
    return BuildMessage(134, w);
}

class OnlineCharacters : public OnlineEntry {
protected:
    void SetUp() override
    {
        OnlineEntry::SetUp();
        SamplePack textures;
        textures.name = "Texture";
        textures.files = SampleCharacterTextures();
        for (const SamplePack& pack : {SampleCharacterPack(), SampleAnimationPack(), textures}) {
            ASSERT_TRUE(m_packs.WriteArchive(pack.name, BuildPackArchive(pack.files, 2, pack.compression).bytes))
                << pack.name;
        }
        // The character screen's window, whose list shows the account's
        // character on the preview, the local player; and the account-link
        // window (2) that the way to the character screen closes.
        YorvuEngine& e = Engine();
        ASSERT_NE(e.renderer, nullptr);
        ASSERT_EQ(e.renderer->ui, nullptr);
        e.renderer->ui = &m_ui;
        ASSERT_GE(m_ui.AddPanel("Link", "panel_blank", DXRect(), DXRect(), DXRect(), 2, false, 0, nullptr, false, true),
                  0);
        ASSERT_TRUE(e.BuildCharSelectPanel());
    }
    void TearDown() override
    {
        OnlineEntry::TearDown();
        Engine().renderer->ui = nullptr;
    }

    static const YorvuCreature* Character(uint32_t id)
    {
        return Engine().world != nullptr ? Engine().world->GetCharacterById(id) : nullptr;
    }
    static bool Plays(const YorvuCreature* c, int32_t key)
    {
        if (c == nullptr || c->model == nullptr)
            return false;
        for (const AnimationSlot& slot : c->model->slots) {
            if (slot.active != 0 && slot.animation != nullptr && slot.animation->id == key)
                return true;
        }
        return false;
    }
    StandardPackFiles m_packs;
    DXInterface m_ui;
};

} // namespace

TEST_F(OnlineCharacters, ThePlayerKeepsItsModelAndTheServersCharactersWalkAndRevive)
{
    std::atomic<bool> revive{false};
    ScriptedServerPeer peer;
    peer.Timeout(HangGuardMs)
        .Expect(6)
        .Send(LoginReply(0))
        .Accept(2)
        .Expect(18)
        .SendBundle({AccountCharacter(PlayerId, "Traveller"), BuildMessage(9)}, 2)
        .WaitUntil([] { return Engine().player != nullptr && Engine().player->model != nullptr; })
        .Send(EnterWorld(PlayerId, PlayerSector, 10.0f, 3.0f, 20.0f))
        .Expect(34, FromPlayer(34))
        .Send(BuildMessage(31))
        .Expect(30, FromPlayer(30))
        .WaitUntil([] { return Engine().clientState.IsWorldReady(); })
        .Send(HumanSpawn(Walker, 0, 14.0f))
        .Send(HumanSpawn(Fallen, 1, 6.0f))
        .Send(AnimationOn(Fallen, 2621, 1))
        .WaitUntil([] { return Character(Walker) != nullptr && Character(Walker)->model != nullptr; });
    // Walking snapshots along x at twenty a second, on the ground.
    for (int i = 1; i <= 12; ++i) {
        SnapshotFields step;
        step.id = Walker;
        step.sector = PlayerSector;
        step.x = 14.0f + 0.1f * static_cast<float>(i);
        step.y = -1.0f;
        step.z = 20.0f;
        step.heading = 1.5707964f;
        step.animation = 11;
        step.speed = 2.0f;
        step.rate = 20;
        peer.Send(SnapshotMessage(step)).Wait(50);
    }
    peer.WaitUntil([&revive] { return revive.load(); }).Send(BuildMessage(159, ByteWriter().U32(Fallen)));
    Login(peer);
    YorvuEngine& e = Engine();
    // The character screen's frames take the list from the main queue.
    ASSERT_TRUE(FramesUntil([&e] { return e.player->model != nullptr; })) << peer.Finish(1000).message();
    ASSERT_TRUE(EnterThroughFrames()) << peer.Finish(1000).message();

    // The select screen's preview is the local player: it took the listed
    // character's looks and a model of its own into the world.
    ASSERT_NE(e.player->model, nullptr);
    EXPECT_EQ(e.player->appearance.values[AppearanceHeight], 180);
    EXPECT_GE(e.player->model->parts[2].mesh, 0) << "the sample human's torso";

    // The walker's snapshots start its walk in the frames' world update,
    // and its pose moves with it.
    ASSERT_TRUE(FramesUntil([] { return Plays(Character(Walker), 11); }));
    const YorvuCreature* walker = Character(Walker);
    const std::vector<int32_t>& ids = walker->model->boneIds;
    const size_t thigh = static_cast<size_t>(
        std::find(ids.begin(), ids.end(), BoneIdFromName("Bip01 L Thigh")) - ids.begin());
    ASSERT_LT(thigh, walker->model->bones.size());
    const YMatrix4 thighBefore = walker->model->bones[thigh].worldMatrix;
    ASSERT_TRUE(FramesUntil([&] {
        const YMatrix4& now = walker->model->bones[thigh].worldMatrix;
        return std::abs(now.m[5] - thighBefore.m[5]) > 0.01f || std::abs(now.m[6] - thighBefore.m[6]) > 0.01f;
    })) << "the walk moves its legs";
    EXPECT_GT(walker->position.x, 14.0f);

    // The set-1 character lies in its death animation until the server
    // revives it.
    const YorvuCreature* fallen = Character(Fallen);
    ASSERT_NE(fallen, nullptr);
    ASSERT_NE(fallen->model, nullptr);
    EXPECT_EQ(fallen->model->animationSet, 1);
    ASSERT_TRUE(FramesUntil([&] { return Plays(fallen, 12621); }));
    revive = true;
    EXPECT_TRUE(FramesUntil([&] { return !Plays(fallen, 12621); })) << "revival stops the death animation of set 1";
    ASSERT_TRUE(peer.Finish());
}
