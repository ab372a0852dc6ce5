// The heads-up windows that face the world, in the running client: a
// creature the server spawns, clicked, in the target frame with the actions
// the server offers; in combat mode, entered by its key, a name plate over
// every creature nearer than 25 units and none farther; the minimap's zone
// tiles, season icon and temperature; the stats window's figures.
#include "actions/key_commands/key_commands_fixture.h"

#include "sample_world/sample_world.h"
#include "ui/widgets/label.h"

#include <map>
#include <set>

namespace {

// The peer's script opening: the login and the second connection, every
// periodic report passed over.
ScriptedServerPeer& HudOpening(ScriptedServerPeer& peer)
{
    // The login must be scripted before the loop below: the Expect for message 6 comes first, and
    // the ids passed over include 6 itself.
    peer.Expect(6).Send(LoginReply(0)).Accept(2);
    // Unlike an opening with followed messages, no id is exempt here, so a script built on this
    // one can only send and wait on conditions; it cannot expect a later request from the client.
    for (uint16_t id = 1; id < 256; ++id)
        peer.Ignore(id);
    // The same peer comes back by reference, so the test that owns it goes on chaining its own
    // steps onto the script.
    return peer.Timeout(HangGuardMs);
}

// Clears the top byte, so that a colour constant written with alpha can be compared with a
// picture's pixel: 0xFFE0B496 becomes 0xE0B496.
uint32_t HudRgb(uint32_t argb) { return argb & 0xFFFFFFu; }

// A spawn of a creature of kind 2 facing the player.
SpawnFields CreatureAt(uint32_t id, const char* name, const YPosition& at)
{
    SpawnFields fields;
    fields.id = id;
    fields.kind = 2;
    fields.name = name;
    fields.sector = at.sector;
    fields.x = at.x;
    fields.y = at.y;
    fields.z = at.z;
    // Half a turn added to the player's yaw makes the creature look back at the player, whichever
    // way the player stands at the moment of the call.
    fields.yaw = Engine().player->position.yaw + 3.1415927f;
    fields.halfY = 0.9f;
    // The sixth value does not fit a signed 32-bit integer, and a braced list refuses such a
    // narrowing, hence the cast. The copy below writes ten values, so the looks field needs room
    // for all ten.
    const int32_t looks[10] = {0, 0, 0, 3, 2, static_cast<int32_t>(0xFFE0B496u), 1, 1, 2, 1};
    std::copy(std::begin(looks), std::end(looks), fields.looks);
    return fields;
}

// The creature once its model is loaded; null before.
YorvuCreature* LoadedCreature(uint32_t id)
{
    // Null stands both for an id the world does not hold and for a creature whose model is still
    // loading, so callers can poll this between frames until it returns a creature.
    YorvuEngine& e = Engine();
    YScopedLock hold(e.engineLock);
    YorvuCreature* creature = e.world->GetCharacterById(id);
    return creature != nullptr && creature->model != nullptr && creature->modelLoaded ? creature : nullptr;
}

// Pixels of the rectangle that are not near the colour.
int32_t PixelsOtherThan(const std::vector<uint32_t>& shot, int32_t width, const DXRect& r, uint32_t rgb,
                        int32_t tolerance)
{
    // The scan starts at the left and top edges and steps one whole pixel at a time, stopping
    // before the right and bottom edges. An empty or inverted rectangle counts 0.
    int32_t n = 0;
    for (float y = r.top; y < r.bottom; y += 1.0f) {
        for (float x = r.left; x < r.right; x += 1.0f)
            n += PixelNear(PixelAt(shot, width, x, y), rgb, tolerance) ? 0 : 1;
    }
    return n;
}

// The complement of the count above, taken from the rectangle's area: of a 10 by 4 rectangle with
// 33 other pixels, 40 - 33 = 7 are near. The count is exact when width and height are whole
// numbers.
int32_t PixelsNear(const std::vector<uint32_t>& shot, int32_t width, const DXRect& r, uint32_t rgb,
                   int32_t tolerance)
{
    const int32_t all = static_cast<int32_t>((r.right - r.left) * (r.bottom - r.top));
    return all - PixelsOtherThan(shot, width, r, rgb, tolerance);
}

// The left and top edges belong to the rectangle, the right and bottom ones do not, so two
// rectangles that share an edge never both claim a point on it.
bool Inside(const DXRect& r, float x, float y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Whether an open window (drawn over the plates) or the picture's edge
// hides the point.
bool Hidden(const DXInterface& ui, float x, float y, int32_t width)
{
    if (x < 0.0f || y < 0.0f || x >= static_cast<float>(width))
        return true;
    // An open panel hides a point anywhere in its window rectangle, whatever it draws there, so
    // callers skip the point instead of judging its colour.
    for (const DXPanel* panel : ui.panels) {
        if (panel->open == 1 && Inside(panel->windowRect, x, y))
            return true;
    }
    return false;
}

} // namespace

// A creature spawned by the server (its spawn message over the socket),
// selected by a real click, shows in the target frame with its name and
// health bar; the actions the server then offers (message 144) become the
// frame's buttons, each drawn with its caption.
TEST_F(KeyCommands, HudWorldACreatureThePeerSpawnsIsClickedIntoTheTargetFrameWithThePeersActions)
{
    // The socket script and the frames run by the test take turns: spawn and status first, then
    // the click, and the offered actions only once the test has seen the frame without them.
    YorvuEngine& e = Engine();
    DXInterface& ui = *e.renderer->ui;
    const WindowsClosed closed;
    const uint32_t stagId = 6501;
    // The script's wait polls this flag, which holds message 144 back until the empty target frame
    // has been checked. It is declared before the peer, so it outlives the script that captured it
    // by reference.
    std::atomic<int32_t> ready{0};
    ScriptedServerPeer peer;
    // The spawn point is worked out here, while the script is being built, so it is 4 units ahead
    // of where the player stands now, not where the player stands when the message goes out.
    HudOpening(peer)
        .Send(SpawnMessage(CreatureAt(stagId, "Stag", PointAhead(4.0f, 0.0f, 0.0f))))
        .Send(CreatureStatusMessage(stagId))
        .WaitUntil([&ready] { return ready.load() >= 1; })
        .Send(UseOptionsMessage({stagId, 50010, 0, {}, {5, 6, 4, 1}, 4}));
    PeerSession session(peer);
    ASSERT_TRUE(session.connected);
    ASSERT_TRUE(StepsUntil([stagId] { return LoadedCreature(stagId) != nullptr; }, [] { RunFrame(); }))
        << "the peer's spawn";
    YorvuCreature* stag = LoadedCreature(stagId);
    Frames(2);

    // The aim is 1.2 above the creature's position, so that the cursor falls on its body and not
    // on the ground at its feet.
    YPosition chest = stag->position;
    chest.y += 1.2f;
    float cx = 0.0f, cy = 0.0f;
    ASSERT_TRUE(ScreenPoint(chest, cx, cy));
    mouse->cursorX = static_cast<int32_t>(cx);
    mouse->cursorY = static_cast<int32_t>(cy);
    Frames(3);
    // Checked before the button goes down: if the picker misses, the failure points at the hover
    // and not at the selection that depends on it.
    ASSERT_EQ(e.hoverSelection->creature, stag) << "the picker finds it under the cursor";
    // A frame runs between press and release, so the client sees the button down in one frame and
    // up in a later one.
    mouse->Press(MouseOffsetButton0);
    RunFrame();
    mouse->Release(MouseOffsetButton0);
    Frames(2);
    ASSERT_EQ(e.circleSelection->creature, stag) << "the click selected it";
    // The pointer leaves the creature and rests near the top edge, so that it does not hover over
    // the things measured in the picture.
    mouse->cursorX = e.renderer->window.width / 2;
    mouse->cursorY = 2;
    Frames(2);
    DXPanel* target = ui.FindPanel(29);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->open, 1);
    EXPECT_EQ(target->textLists[0]->rowCount, 1);
    EXPECT_STREQ(target->textLists[0]->rows[0].columns[0].c_str(), "Stag");
    EXPECT_EQ(target->buttons[0]->visible, 0) << "no actions before the server offers them";

    // Lets the script pass its wait and send the offered actions.
    ready = 1;
    // The last of the four offered buttons is awaited, so the loop below does not look at a row
    // that is only partly filled.
    ASSERT_TRUE(StepsUntil([target] { return target->buttons[3]->visible == 1; }, [] { RunFrame(); }))
        << "message 144";
    EXPECT_TRUE(peer.Finish());
    Frames(2);
    EXPECT_EQ(target->sliders[2]->value, 80) << "the status message's health";
    // The captions follow the order of the ids in the message: 5 gives Use, 6 Open, 4 Examine and
    // 1 Pick Up. The remaining six of the ten buttons must stay hidden.
    const char* captions[4] = {"Use", "Open", "Examine", "Pick Up"};
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(target->buttons[i]->visible, i < 4 ? 1 : 0) << i;
        if (i < 4) {
            EXPECT_STREQ(target->buttons[i]->mainText.text.c_str(), captions[i]) << i;
        }
    }
    int32_t width = 0;
    const std::vector<uint32_t> shot = CaptureEngineFrame("hud_world_target.png", width);
    // The interface scale is a percentage: 100 gives 1.0 and 150 gives 1.5. Offsets multiplied by
    // it keep pointing at the same part of a window at other scales.
    const float s = e.options.uiScale / 100.0f;
    // Each offered action is a button drawn with its caption over it; the
    // row is centred on the frame's middle.
    for (size_t i = 0; i < 4; ++i) {
        const DXRect& r = target->buttons[i]->drawRect;
        // A point just inside the corner shows the button's own colour, clear of the caption;
        // either the normal or the hovered colour will do.
        const uint32_t corner = PixelAt(shot, width, r.left + 6.0f * s, r.top + 6.0f * s);
        EXPECT_TRUE(PixelNear(corner, HudRgb(SampleButtonColour), 40) || PixelNear(corner, HudRgb(SampleButtonHovered), 40))
            << i << " " << PixelRgb(corner);
        // The inset leaves the button's border out of the count, so the pixels that differ from
        // its colour come from the caption.
        DXRect inner = r;
        inner.left += 8.0f * s;
        inner.right -= 8.0f * s;
        inner.top += 6.0f * s;
        inner.bottom -= 6.0f * s;
        EXPECT_GE(PixelsOtherThan(shot, width, inner, HudRgb(SampleButtonColour), 40), 20) << "the caption of " << i;
    }
    const float middle = (target->windowRect.left + target->windowRect.right) / 2.0f;
    // The middle is taken between the first button's left edge and the last one's right edge, so
    // it holds for the row as a whole; 2 pixels allow for rounding.
    EXPECT_NEAR((target->buttons[0]->drawRect.left + target->buttons[3]->drawRect.right) / 2.0f, middle, 2.0f);
    // The health bar: 80 of 100, red at its start, the track near its end.
    const DXRect& hp = target->sliders[2]->barRect;
    // Both probes lie 3 pixels in from an end. At 80 of 100 the last fifth is unfilled, so the
    // right probe falls on the track as long as the bar is wider than 15 pixels.
    const float barY = (hp.top + hp.bottom) / 2.0f;
    EXPECT_TRUE(PixelNear(PixelAt(shot, width, hp.left + 3.0f, barY), HudRgb(SampleBarRed), 40))
        << PixelRgb(PixelAt(shot, width, hp.left + 3.0f, barY));
    EXPECT_TRUE(PixelNear(PixelAt(shot, width, hp.right - 3.0f, barY), HudRgb(SampleBarTrack), 40))
        << PixelRgb(PixelAt(shot, width, hp.right - 3.0f, barY));
    // The name over the frame's background.
    const DXRect name = target->textLists[0]->displayRows[0].rect;
    // The text row may be far larger than the name, so only a band around the middle is searched,
    // 120 wide and at most 16 high before scaling. The probe 180 to the left then shows the
    // background where no name reaches.
    DXRect nameBand = name;
    nameBand.left = middle - 60.0f * s;
    nameBand.right = middle + 60.0f * s;
    nameBand.bottom = std::min(name.bottom, name.top + 16.0f * s);
    EXPECT_GE(PixelsOtherThan(shot, width, nameBand, HudRgb(SampleTargetPanelColour), 40), 10) << "the name";
    EXPECT_TRUE(PixelNear(PixelAt(shot, width, middle - 180.0f * s, name.top + 4.0f * s), HudRgb(SampleTargetPanelColour), 40))
        << PixelRgb(PixelAt(shot, width, middle - 180.0f * s, name.top + 4.0f * s));

    // With nothing selected the frame has to close by itself within the next two frames.
    e.circleSelection->Clear();
    Frames(2);
    EXPECT_EQ(target->open, 0);
    YScopedLock hold(e.engineLock);
    e.world->RemoveCharacter(stagId);
}

// Combat mode by its key: a plate over every creature nearer than 25 units,
// drawn at its projected head, and none over the creatures farther away;
// the key again ends it and the plates go.
TEST_F(KeyCommands, HudWorldTheCombatKeyPutsAPlateOverEveryCreatureWithin25Units)
{
    // No peer is needed here: the spawn messages go straight into the engine. The plates are then
    // checked twice, as entries in the interface's list and as pixels in the picture.
    YorvuEngine& e = Engine();
    DXInterface& ui = *e.renderer->ui;
    const WindowsClosed closed;
    // A selected target can bring up plates too, so the selection is dropped to leave combat mode
    // as their only cause.
    e.circleSelection->Clear();
    mouse->cursorX = e.renderer->window.width / 2;
    mouse->cursorY = 2;
    struct Placed {
        uint32_t id;
        const char* name;
        float ahead, side;
        bool plate;
    };
    // With the ahead and side offsets as two legs, the distances come to about 7.4, 14.7, 22.8,
    // 29.5 and 38.6, so the limit of 25 falls between the Ibex and the Bison with room on both
    // sides.
    const Placed placed[] = {
        {6511, "Hare", 7.0f, -2.5f, true},    {6512, "Lynx", 14.0f, 4.5f, true},
        {6513, "Ibex", 22.0f, -6.0f, true},   {6514, "Bison", 27.0f, 12.0f, false},
        {6515, "Moose", 36.0f, -14.0f, false},
    };
    for (const Placed& p : placed) {
        const MessageBytes spawn = SpawnMessage(CreatureAt(p.id, p.name, PointAhead(p.ahead, p.side, 0.0f)));
        DispatchToEngine(e, spawn.data(), static_cast<uint32_t>(spawn.size()));
    }
    ASSERT_TRUE(StepsUntil(
        [&placed] {
            for (const Placed& p : placed) {
                if (LoadedCreature(p.id) == nullptr)
                    return false;
            }
            return true;
        },
        [] { RunFrame(); }));
    Frames(2);
    for (const Placed& p : placed) {
        // The placement is confirmed against the loaded creatures, without height, so that a wrong
        // plate later cannot be blamed on a creature standing on the wrong side of the limit.
        const float d = e.player->position.HorizontalDistance(LoadedCreature(p.id)->position);
        ASSERT_EQ(d < 25.0f, p.plate) << p.name << " at " << d;
    }
    EXPECT_TRUE(ui.nearbyCharacters.empty()) << "no plates outside combat mode without a target";
    int32_t width = 0;

    // This 25 is the number the key is looked up by and has nothing to do with the distance.
    // Asking the bindings keeps the test independent of which key is assigned.
    const int32_t combatKey = e.keyBindings.FindKey(25);
    ASSERT_GT(combatKey, 0);
    Press(static_cast<uint32_t>(combatKey));
    ASSERT_EQ(e.player->combatMode, 1);
    Frames(2);
    // The five names differ, so a name is enough to tell whose plate an entry is, and the set
    // gives a count of 0 or 1 for each.
    std::set<std::string> named;
    for (const NearbyCharacterEntry& entry : ui.nearbyCharacters)
        named.insert(entry.name.c_str());
    for (const Placed& p : placed)
        EXPECT_EQ(named.count(p.name), p.plate ? 1u : 0u) << p.name;
    const std::vector<uint32_t> shot = CaptureEngineFrame("hud_world_plates_on.png", width);

    // Each plate is the template's rectangle centred on its entry's point,
    // drawn farthest first. A plate shows the plate colour where no nearer
    // plate covers it; where a far creature's plate would stand, and no
    // plate covers the place, the picture is as before.
    const DXPanel* templ = ui.FindPanel(30);
    ASSERT_NE(templ, nullptr);
    // The plates have no panels of their own to measure, so their size comes from the template's
    // window.
    const float pw = templ->windowRect.right - templ->windowRect.left;
    const float ph = templ->windowRect.bottom - templ->windowRect.top;
    // MakeRect takes top, left, bottom, right. A plate of 200 by 40 at (300, 100) therefore spans
    // 200 to 400 across and 80 to 120 down.
    auto plateRect = [pw, ph](float x, float y) { return MakeRect(y - ph / 2.0f, x - pw / 2.0f, y + ph / 2.0f, x + pw / 2.0f); };
    // A copy, because the live list is emptied when combat mode ends and the last check still
    // needs the nearest plate's point.
    const std::vector<NearbyCharacterEntry> plates = ui.nearbyCharacters;
    // Sample points of a plate's background: its ends and its edges,
    // clear of the name and the bars in the middle.
    auto samples = [pw, ph](float x, float y) {
        // Six columns by three rows give 18 points. On a plate 200 wide they lie 68, 80 and 92
        // pixels to either side of its centre, which leaves the middle alone.
        std::vector<std::pair<float, float>> points;
        for (float fx : {-0.46f, -0.4f, -0.34f, 0.34f, 0.4f, 0.46f}) {
            for (float fy : {-0.3f, 0.0f, 0.3f})
                points.emplace_back(x + fx * pw, y + fy * ph);
        }
        return points;
    };
    for (size_t i = 0; i < plates.size(); ++i) {
        const YorvuCreature* c = nullptr;
        for (const Placed& p : placed) {
            if (std::strcmp(plates[i].name.c_str(), p.name) == 0)
                c = LoadedCreature(p.id);
        }
        ASSERT_NE(c, nullptr) << plates[i].name.c_str();
        // The expected point is projected afresh from the creature's position plus its plate
        // height, so the entry is compared with the world and not with itself.
        YPosition head = c->position;
        head.y += PlateHeight(*c);
        float hx = 0.0f, hy = 0.0f;
        ASSERT_TRUE(ScreenPoint(head, hx, hy)) << plates[i].name.c_str();
        EXPECT_NEAR(plates[i].x, hx, 1.0f) << plates[i].name.c_str();
        EXPECT_NEAR(plates[i].y, hy, 1.0f) << plates[i].name.c_str();
        int32_t seen = 0;
        for (const auto& [x, y] : samples(hx, hy)) {
            bool covered = Hidden(ui, x, y, width);
            // Only later entries can lie over this one, since the list is drawn from the farthest
            // to the nearest; earlier plates are underneath and need no test.
            for (size_t j = i + 1; j < plates.size(); ++j)
                covered = covered || Inside(plateRect(plates[j].x, plates[j].y), x, y);
            if (covered)
                continue;
            ++seen;
            EXPECT_TRUE(PixelNear(PixelAt(shot, width, x, y), HudRgb(SamplePlatePanelColour), 40))
                << plates[i].name.c_str() << " at " << x << "," << y << " " << PixelRgb(PixelAt(shot, width, x, y));
        }
        // Without a minimum, a plate wholly behind windows or other plates would pass with no
        // pixel looked at.
        EXPECT_GE(seen, 3) << "too little of " << plates[i].name.c_str() << "'s plate to see";
    }
    for (const Placed& p : placed) {
        if (p.plate)
            continue;
        const YorvuCreature* c = LoadedCreature(p.id);
        YPosition head = c->position;
        head.y += PlateHeight(*c);
        float hx = 0.0f, hy = 0.0f;
        // A head that does not project onto the screen has no place in the picture where a plate
        // could wrongly appear.
        if (!ScreenPoint(head, hx, hy))
            continue;
        int32_t looked = 0;
        for (const auto& [x, y] : samples(hx, hy)) {
            bool covered = Hidden(ui, x, y, width);
            // This creature has no entry of its own in the list, so all plates count as possible
            // covers, not just the later ones.
            for (const NearbyCharacterEntry& plate : plates)
                covered = covered || Inside(plateRect(plate.x, plate.y), x, y);
            if (covered)
                continue;
            ++looked;
            // The tolerance is 12 here against 40 above: this check must fail on the plate colour
            // itself, not on ground or sky that merely resembles it.
            EXPECT_FALSE(PixelNear(PixelAt(shot, width, x, y), HudRgb(SamplePlatePanelColour), 12))
                << p.name << " has a plate at " << x << "," << y;
        }
        EXPECT_GE(looked, 3) << "too little of " << p.name << "'s place to see";
    }

    Press(static_cast<uint32_t>(combatKey));
    EXPECT_EQ(e.player->combatMode, 0);
    Frames(2);
    EXPECT_TRUE(ui.nearbyCharacters.empty()) << "the plates go with combat mode";
    const std::vector<uint32_t> after = CaptureEngineFrame("hud_world_plates_gone.png", width);
    // The last entry is the nearest creature's, as the list runs from far to near, so no other
    // plate covered it in the earlier picture.
    const DXRect nearest = plateRect(plates.back().x, plates.back().y);
    // The scene behind may hold a few pixels near the plate colour, so the count has to fall below
    // a quarter and not to zero: from 4000, fewer than 1000 may remain.
    EXPECT_LT(PixelsNear(after, width, nearest, HudRgb(SamplePlatePanelColour), 12),
              PixelsNear(shot, width, nearest, HudRgb(SamplePlatePanelColour), 12) / 4)
        << "the nearest plate is gone from the picture";
    YScopedLock hold(e.engineLock);
    for (const Placed& p : placed)
        e.world->RemoveCharacter(p.id);
}

// The minimap, opened by its key, shows the sample world's zone bitmaps
// around the player: one zone wide, larger x to the right, larger z
// upwards, each surface in its grey (the bitmaps hold the surface ids). It
// shows the current season's icon alone, for every season, and with the
// pointer on the icon the temperature above it.
TEST_F(KeyCommands, HudWorldTheMinimapDrawsTheZoneTilesTheSeasonIconAndTheTemperature)
{
    // The picture is checked by going backwards: each sampled pixel is turned into a world
    // position, the sample world is asked for its surface there, and the pixel must show that
    // surface's grey.
    YorvuEngine& e = Engine();
    DXInterface& ui = *e.renderer->ui;
    const WindowsClosed closed;
    e.circleSelection->Clear();
    mouse->cursorX = e.renderer->window.width / 2;
    mouse->cursorY = 2;
    DXPanel* map = ui.FindPanel(122);
    ASSERT_NE(map, nullptr);
    // The same key opens and closes the map, so it has to start closed for one press to open it.
    ASSERT_EQ(map->open, 0);
    const int32_t mapKey = e.keyBindings.FindKey(45);
    ASSERT_GT(mapKey, 0);
    Press(static_cast<uint32_t>(mapKey));
    ASSERT_EQ(map->open, 1);
    Frames(2);
    int32_t width = 0;
    const std::vector<uint32_t> shot = CaptureEngineFrame("hud_world_minimap.png", width);
    const float s = e.options.uiScale / 100.0f;
    // The mask's place: the map's pieces stay whole off the screen's edge.
    const float left = map->images[0]->drawRect.left;
    const float top = map->images[0]->drawRect.top;

    // The conversion rewrites its argument, so it works on a copy and leaves the player's position
    // alone.
    YPosition inZone = e.player->position;
    ASSERT_TRUE(WorldSectorToZone(inZone));
    // Sectors are numbered along x, 40 to a row, each 1024 units wide. Sector 85 is column 5 of
    // row 2, so an x of 10 inside it becomes 5 * 1024 + 10 = 5130.
    const float playerX = static_cast<float>(inZone.sector % 40) * 1024.0f + inZone.x;
    const float playerZ = static_cast<float>(inZone.sector / 40) * 1024.0f + inZone.z;
    const DXRect square = map->images[1]->drawRect;
    // The square spans 1024 units; drawn 256 pixels wide, each pixel would cover 4 of them. The
    // player is taken to be at the square's centre.
    const float unitsPerPixel = 1024.0f / (square.right - square.left);
    const float mx = (square.left + square.right) / 2.0f;
    const float my = (square.top + square.bottom) / 2.0f;
    // The sample mask's disc: centre (242, 150), radius 120 in the window.
    const float discX = left + 242.0f * s, discY = top + 150.0f * s;
    auto sampleZone = [](float wx, float wz) {
        // Rounding down keeps positions below zero out of column 0: -0.5 gives -1, where a plain
        // cast would give 0.
        const int32_t column = static_cast<int32_t>(std::floor(wx / 1024.0f));
        const int32_t row = static_cast<int32_t>(std::floor(wz / 1024.0f));
        return column >= SampleZoneFirstColumn && column < SampleZoneFirstColumn + SampleZoneCount &&
               row >= SampleZoneFirstRow && row < SampleZoneFirstRow + SampleZoneCount;
    };
    int32_t compared = 0, matched = 0;
    std::map<int32_t, int32_t> surfacesMatched;
    std::string misses;
    for (float y = discY - 100.0f * s; y <= discY + 100.0f * s; y += 5.0f) {
        for (float x = discX - 100.0f * s; x <= discX + 100.0f * s; x += 5.0f) {
            // Points stay within 100 of the disc's centre, well short of the mask's radius of 120,
            // so the soft or cut edge of the map is not compared.
            if (std::hypot(x - discX, y - discY) > 100.0f * s || x >= static_cast<float>(width) - 1.0f)
                continue;
            // Clear of the arrow, the season icons and the text rows.
            if (Inside(MakeRect(top + 140.0f * s, left + 220.0f * s, top + 184.0f * s, left + 264.0f * s), x, y) ||
                Inside(MakeRect(top + 218.0f * s, left + 219.0f * s, top + 262.0f * s, left + 263.0f * s), x, y) ||
                y < top + 64.0f * s || x < left + 168.0f * s)
                continue;
            // The half is added to measure from the pixel's centre. Screen y grows downwards while
            // z grows upwards on the map, hence the minus in the line for z.
            const float wx = playerX + (x + 0.5f - mx) * unitsPerPixel;
            const float wz = playerZ - (y + 0.5f - my) * unitsPerPixel;
            // Where the surface is one (or grass and granite's two
            // alternating ids) around the point, as far as a pixel's slip.
            int32_t low = 255, high = 0;
            // Two pixels' worth of ground plus 2 units: at 4 units a pixel the nine samples below
            // lie up to 10 units away on each axis.
            const float reach = 2.0f * unitsPerPixel + 2.0f;
            for (float dz : {-reach, 0.0f, reach}) {
                for (float dx : {-reach, 0.0f, reach}) {
                    if (!sampleZone(wx + dx, wz + dz)) {
                        // One sample outside the sample zones forces the widest range, 0 to 255,
                        // and the later minimum and maximum cannot narrow it, so the point is
                        // skipped.
                        low = 0;
                        high = 255;
                        continue;
                    }
                    const int32_t id = SampleSurfaceId(static_cast<int32_t>(wx + dx), static_cast<int32_t>(wz + dz));
                    low = std::min(low, id);
                    high = std::max(high, id);
                }
            }
            if (high - low > 1)
                continue;
            ++compared;
            // Two alternating ids give the lower one after integer division, 30 and 31 giving 30;
            // the tolerance of 10 absorbs the difference.
            const int32_t grey = (low + high) / 2;
            const uint32_t pixel = PixelAt(shot, width, x, y);
            if (PixelNear(pixel, PackRgb(grey, grey, grey), 10)) {
                ++matched;
                // Greys are grouped by tens, so neighbouring ids count as one surface and cannot
                // alone satisfy the check for a second one.
                ++surfacesMatched[grey / 10];
            } else if (misses.size() < 400) {
                misses += " (" + std::to_string(static_cast<int32_t>(x)) + "," + std::to_string(static_cast<int32_t>(y)) +
                          ") " + std::to_string(grey) + " got " + PixelRgb(pixel);
            }
        }
    }
    // The share matched with the map mirrored, for the failure message.
    auto mirrored = [&](float sx, float sz) {
        // The signs choose the orientation: 1 and -1 are the map's proper one, the other three
        // pairs are flipped. These counts are computed only when the check below fails, and a
        // higher count for a flipped pair tells which axis is reversed.
        int32_t n = 0;
        for (float y = discY - 60.0f * s; y <= discY + 60.0f * s; y += 7.0f) {
            for (float x = discX - 60.0f * s; x <= std::min(discX + 60.0f * s, static_cast<float>(width) - 2.0f); x += 7.0f) {
                const float wx = playerX + sx * (x + 0.5f - mx) * unitsPerPixel;
                const float wz = playerZ + sz * (y + 0.5f - my) * unitsPerPixel;
                if (!sampleZone(wx, wz))
                    continue;
                const int32_t id = SampleSurfaceId(static_cast<int32_t>(wx), static_cast<int32_t>(wz));
                n += PixelNear(PixelAt(shot, width, x, y), PackRgb(id, id, id), 10) ? 1 : 0;
            }
        }
        return std::to_string(n);
    };
    ASSERT_GE(compared, 200) << "the map's surfaces to compare";
    // One point in ten may miss; with 300 compared, 270 must match.
    EXPECT_GE(matched, compared * 9 / 10) << matched << " of " << compared << "; mirrored (x, z, both): "
                                          << mirrored(-1.0f, -1.0f) << " " << mirrored(1.0f, 1.0f) << " "
                                          << mirrored(-1.0f, 1.0f) << " against " << mirrored(1.0f, -1.0f) << misses;
    EXPECT_GE(surfacesMatched.size(), 2u) << "more than one surface shows";

    // The seasons: only the current one's icon, drawn in its place.
    const YGameClock clock = e.gameClock;
    for (int32_t season = 0; season < 4; ++season) {
        {
            // The lock covers only the change of season and is released before the frames run.
            YScopedLock hold(e.engineLock);
            e.gameClock.ForceSeason(season);
        }
        Frames(2);
        // The four icons are images 10 to 13 in season order, so season 2 must show image 12 and
        // hide the other three.
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(map->images[static_cast<size_t>(10 + i)]->visible, i == season ? 1 : 0) << season << " " << i;
    }
    {
        YScopedLock hold(e.engineLock);
        e.gameClock = clock;
    }
    Frames(2);
    const int32_t season = e.gameClock.season;
    // The season becomes an index into the images just below, so a value outside 0 to 3 has to
    // stop the test here.
    ASSERT_GE(season, 0);
    ASSERT_LT(season, 4);
    DXOverlay& icon = *map->images[static_cast<size_t>(10 + season)];
    const std::vector<uint32_t> plain = CaptureEngineFrame("hud_world_minimap_season.png", width);
    const DXRect& iconRect = icon.drawRect;
    const float iconX = (iconRect.left + iconRect.right) / 2.0f, iconY = (iconRect.top + iconRect.bottom) / 2.0f;
    EXPECT_TRUE(PixelNear(PixelAt(plain, width, iconX, iconY), 0x40A0FFu, 40)) << PixelRgb(PixelAt(plain, width, iconX, iconY));
    EXPECT_EQ(icon.subText.enabled, 0) << "no temperature without the pointer";

    // The temperature on hover, above the icon.
    const int8_t saved = e.world->temperature;
    // The pointer goes to the centre of the hit rectangle, the area that answers to the mouse, not
    // the drawn one used for the colour probe.
    mouse->cursorX = static_cast<int32_t>((icon.hitRect.left + icon.hitRect.right) / 2.0f);
    mouse->cursorY = static_cast<int32_t>((icon.hitRect.top + icon.hitRect.bottom) / 2.0f);
    // Below zero, zero, above zero, and -128, the smallest value the signed byte can hold, which
    // must keep its sign and all three digits.
    const struct {
        int8_t degrees;
        const char* text;
    } temperatures[] = {{-12, "-12 C"}, {0, "0 C"}, {31, "31 C"}, {-128, "-128 C"}};
    for (const auto& t : temperatures) {
        {
            YScopedLock hold(e.engineLock);
            e.world->temperature = t.degrees;
        }
        Frames(3);
        EXPECT_EQ(icon.subText.enabled, 1) << t.text;
        EXPECT_STREQ(icon.subText.text.c_str(), t.text);
    }
    const std::vector<uint32_t> hovered = CaptureEngineFrame("hud_world_minimap_temperature.png", width);
    // The strip reaches 20 above the icon and 24 past each side, before scaling, since the text
    // can be wider than the icon. A small changed share suffices, as thin letters fill little of
    // it.
    const DXRect above = MakeRect(iconRect.top - 20.0f * s, iconRect.left - 24.0f * s, iconRect.top, iconRect.right + 24.0f * s);
    EXPECT_GT(ChangedShare(plain, hovered, width, above), 0.005f) << "the temperature is drawn above the icon";
    mouse->cursorX = e.renderer->window.width / 2;
    mouse->cursorY = 2;
    Frames(3);
    EXPECT_EQ(icon.subText.enabled, 0) << "the pointer left the icon";
    {
        YScopedLock hold(e.engineLock);
        e.world->temperature = saved;
    }
    Press(static_cast<uint32_t>(mapKey));
    EXPECT_EQ(map->open, 0);
}

// The stats window, opened by its key: the birth date, age, height and
// weight and every stat's row as the character's record gives them, the
// second value coloured against the first, and the recent uses rounded to
// the nearest (halves to even).
TEST_F(KeyCommands, HudWorldTheStatsWindowShowsTheCharactersFigures)
{
    YorvuEngine& e = Engine();
    DXInterface& ui = *e.renderer->ui;
    const WindowsClosed closed;
    DXPanel* stats = ui.FindPanel(23);
    ASSERT_NE(stats, nullptr);
    const int32_t statsKey = e.keyBindings.FindKey(37);
    ASSERT_GT(statsKey, 0);
    // The key toggles the window, so it is pressed only when the window is closed; otherwise the
    // press would shut it.
    if (stats->open == 0)
        Press(static_cast<uint32_t>(statsKey));
    ASSERT_EQ(stats->open, 1);
    // Five labels come first, then two for each stat: row 3 uses labels 5 + 6 = 11 and 6 + 6 = 12.
    // The sizes are asserted because the loops below index without checking.
    ASSERT_GE(stats->labels.size(), 5u + 2u * YorvuPlayer::StatCount);
    ASSERT_GE(stats->images.size(), static_cast<size_t>(YorvuPlayer::StatCount));

    YorvuPlayer& player = *e.player;
    // The test overwrites the player's own record, so everything it changes is kept aside and put
    // back at the end.
    const int32_t savedDate[2] = {player.birthMonth, player.birthDay};
    const uint16_t savedAge = player.age;
    const int32_t savedLooks[2] = {player.appearance.values[16], player.appearance.values[17]};
    YStatRecord savedStats[YorvuPlayer::StatCount];
    std::copy(std::begin(player.stats), std::end(player.stats), std::begin(savedStats));

    // The second figure takes the first colour when it exceeds the first figure, the next when it
    // is below, and white when the two are equal.
    constexpr uint32_t Higher = 0xFF228B22u, Lower = 0xFFDC143Cu, Plain = 0xFFFFFFFFu;
    // The uses of 2.4 and 2.6 round to 2 and 3, while the halves 2.5 and 3.5 go to 2 and 4, which
    // tells rounding to even apart from rounding halves up.
    const struct {
        int32_t month, day;
        uint16_t age;
        int32_t height, weight;
        float first, second, uses;
        const char *date, *ageText, *heightText, *weightText, *both, *alone, *usesText;
        uint32_t colour;
    } cases[] = {
        {12, 25, 19, 180, 75, 12.5f, 14.25f, 2.4f, "12/25", "19 years", "180 cm", "75 kg", "14.25", "12.50", "2 recent uses",
         Higher},
        {1, 5, 64, 155, 48, 20.0f, 15.0f, 2.6f, "1/5", "64 years", "155 cm", "48 kg", "15.00", "20.00", "3 recent uses", Lower},
        {7, 31, 0, 0, 0, 10.0f, 10.0f, 2.5f, "7/31", "0 years", "0 cm", "0 kg", "10.00", "10.00", "2 recent uses", Plain},
        {2, 29, 100, 201, 130, 0.0f, 999.99f, 3.5f, "2/29", "100 years", "201 cm", "130 kg", "999.99", "0.00",
         "4 recent uses", Higher},
    };
    int32_t width = 0;
    for (const auto& c : cases) {
        {
            // Writing the record and refreshing the window happen under one hold of the lock, so
            // the labels are built from a complete set of figures.
            YScopedLock hold(e.engineLock);
            player.birthMonth = c.month;
            player.birthDay = c.day;
            player.age = c.age;
            player.appearance.values[16] = c.height;
            player.appearance.values[17] = c.weight;
            for (YStatRecord& stat : player.stats) {
                // The first figure goes into current and is expected in the pair's second label;
                // the second goes into maximum and is expected, coloured, in the first label.
                stat.current = c.first;
                stat.maximum = c.second;
                stat.extra[1] = c.uses;
            }
            e.RefreshStatsPanel();
            EXPECT_TRUE(e.RefreshStatUses());
        }
        RunFrame();
        EXPECT_STREQ(stats->labels[0]->BuildShownText().c_str(), c.date);
        EXPECT_STREQ(stats->labels[2]->BuildShownText().c_str(), c.ageText);
        EXPECT_STREQ(stats->labels[3]->BuildShownText().c_str(), c.heightText);
        EXPECT_STREQ(stats->labels[4]->BuildShownText().c_str(), c.weightText);
        for (size_t i = 0; i < static_cast<size_t>(YorvuPlayer::StatCount); ++i) {
            const DXLabel& both = *stats->labels[5 + 2 * i];
            const DXLabel& alone = *stats->labels[6 + 2 * i];
            EXPECT_STREQ(both.BuildShownText().c_str(), c.both) << c.date << " row " << i;
            EXPECT_EQ(both.DrawColour(), c.colour) << c.date << " row " << i;
            EXPECT_STREQ(alone.BuildShownText().c_str(), c.alone) << c.date << " row " << i;
            EXPECT_STREQ(stats->images[i]->subText.text.c_str(), c.usesText) << c.date << " row " << i;
            EXPECT_EQ(stats->images[i]->subTextPlacement, SubTextRight) << "shown on hover";
        }
        // White is the colour of an equal pair and has no picture of its own; only the two colours
        // that mark a difference are looked for on the screen.
        if (c.colour == Higher || c.colour == Lower) {
            const std::vector<uint32_t> shot =
                CaptureEngineFrame(c.colour == Higher ? "hud_world_stats_higher.png" : "hud_world_stats_lower.png", width);
            const DXRect& r = stats->labels[5]->rect;
            // Just the top 16 pixels of the label are searched, enough for its line of text, and
            // five pixels near the colour prove it is drawn.
            const DXRect row = MakeRect(r.top, r.left, r.top + 16.0f, r.right);
            EXPECT_GE(PixelsNear(shot, width, row, HudRgb(c.colour), 50), 5) << c.date << " the first row's value in its colour";
        }
    }

    // The loop uses checks that record a failure and carry on, so a wrong figure in one case does
    // not keep the player's record from being restored here.
    YScopedLock hold(e.engineLock);
    player.birthMonth = savedDate[0];
    player.birthDay = savedDate[1];
    player.age = savedAge;
    player.appearance.values[16] = savedLooks[0];
    player.appearance.values[17] = savedLooks[1];
    std::copy(std::begin(savedStats), std::end(savedStats), std::begin(player.stats));
    // Both refreshes run again after the restore, so that the window does not keep the last case's
    // figures.
    e.RefreshStatsPanel();
    e.RefreshStatUses();
    stats->open = 0;
}
