// The minimap (window 122): the zone bitmaps around the player cut round by
// a stencil mask, the heading arrow, and the territory, position, time,
// date and season of the game, refreshed every frame while it is open.
#include "core/engine.h"
#include "entities/player.h"
#include "panels/hud/world/minimap_rules.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/overlay.h"
#include "ui/windows/panel.h"
#include "world/read_write_lock.h"
#include "world/world.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr int32_t MiniMapWindowId = 122;
// Images in build order.
constexpr size_t MaskImage = 0;
constexpr size_t FirstTileImage = 1;
constexpr size_t ArrowImage = 5;
constexpr size_t DotImage = 6;
constexpr size_t MercuryImage = 8;
constexpr size_t FirstSeasonImage = 10;
constexpr size_t MapImageCount = 14;
// Text lists in build order.
constexpr size_t TerritoryList = 0;
constexpr size_t OwnerList = 1;
constexpr size_t PositionList = 2;
constexpr size_t TimeList = 3;
constexpr size_t DateList = 4;
constexpr size_t MapListCount = 5;
// In world units over the full 3D distance; at half a pixel a unit a dot lies less than 80 pixels
// from the centre.
constexpr float DotRange = 160.0f;
constexpr float MapDegreesToRadians = 0.017453292f;

DXInterface* MapUi(YorvuEngine& engine) { return engine.renderer != nullptr ? engine.renderer->ui : nullptr; }

// The list's one row; a row that reads the same is left as it is.
void MapRow(DXTextList& list, const char* text)
{
    if (list.rowCount == 1 && !list.displayRows.empty() && std::strcmp(list.displayRows[0].text.c_str(), text) == 0)
        return;
    list.Clear();
    list.AddLine(text, 0, 0, 0, 0);
}

} // namespace

// Builds the closed window with a fixed set of images and text rows. UpdateMiniMap finds them by
// the index constants above, so the order of the Add calls must match those constants. Returns
// false without an interface or when the panel, an image or a text list could not be added.
bool YorvuEngine::BuildMiniMapPanel()
{
    DXInterface* ui = MapUi(*this);
    if (ui == nullptr)
        return false;
    const float s = options.uiScale / 100.0f;
    const int32_t slot = LayoutSlotOfWindow(MiniMapWindowId);
    // Without a layout slot the panel goes to the top right corner, 512 scaled pixels in from the
    // window's right edge.
    const float left = slot >= 0 ? hudLayout.slotX[slot] : renderer->window.width - 512.0f * s;
    const float top = slot >= 0 ? hudLayout.slotY[slot] : 0.0f;
    // Turns reference pixels relative to the panel into a screen rectangle. MakeRect takes top,
    // left, bottom, right, so the y values come before the x values.
    auto at = [&](float x, float y, float w, float h) { return MakeRect(top + y * s, left + x * s, top + (y + h) * s, left + (x + w) * s); };
    const int32_t w = ui->AddPanel("MiniMap", "panel_blank", at(0, 0, 512, 256), at(0, 0, 344, 256), at(0, 0, 344, 60),
                                   MiniMapWindowId, false, 0, nullptr, false, true);
    if (w < 0)
        return false;
    DXPanel& window = *ui->panels[static_cast<size_t>(w)];
    const float side = 256.0f * s;
    const int32_t m = static_cast<int32_t>(side);
    ui->AddImage(w, "minimap_mask", at(0, 0, 512, 256), at(0, 0, 512, 256));
    const char* const firstTiles[4] = {"256_surface", "257_surface", "258_surface", "259_surface"};
    // Half the square either way, as placeholders until UpdateMiniMap brings the offsets of
    // MinimapTiles.
    const int32_t firstOffsets[4][2] = {{m / 2, m / 2}, {m / 2, -m / 2}, {-m / 2, m / 2}, {-m / 2, -m / 2}};
    // A missing zone bitmap shows the blank art, without a warning.
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t index =
            ui->AddImageEx(w, "panel_blank", nullptr, at(114, 26, 256, 256), firstOffsets[i][0], firstOffsets[i][1], m);
        if (index >= 0)
            ui->SetAtlasImage(*window.images[static_cast<size_t>(index)], firstTiles[i], "panel_blank",
                              firstOffsets[i][0], firstOffsets[i][1], m, "Zone");
    }
    ui->AddImage(w, "minimap_arrow", at(226, 146, 32, 32), at(226, 146, 32, 32));
    ui->AddImage(w, "minimap_dot", at(226, 146, 32, 32), at(226, 146, 32, 32));
    ui->AddImage(w, "minimap", at(0, 0, 512, 256), at(0, 0, 512, 256));
    ui->AddImage(w, "minimap_mercury", at(114, 25, 256, 256), at(114, 25, 256, 256));
    ui->AddImage(w, "minimap_overlay", at(0, 0, 512, 256), at(0, 0, 512, 256));
    for (const char* season : {"minimap_season_winter", "minimap_season_spring", "minimap_season_summer",
                               "minimap_season_fall"})
        ui->AddImage(w, season, at(225, 224, 32, 32), at(230, 229, 22, 22));
    // An image that was not added would shift the indexes of those after it, so a wrong count
    // fails the build.
    if (window.images.size() != MapImageCount)
        return false;
    // The mask writes reference 1 into the stencil, and the tiles and the arrow are tested against
    // the same 1. The mask is built first, so it stands ahead of them in the image list.
    DXOverlay& mask = *window.images[MaskImage];
    mask.colourWriteMask = 8;
    mask.alphaTest = 1;
    mask.stencilWrite = 1;
    mask.stencilReference = 1;
    for (size_t i = FirstTileImage; i <= ArrowImage; ++i) {
        window.images[i]->stencilTest = 1;
        window.images[i]->stencilReference = 1;
    }
    for (size_t i = 0; i < MapImageCount; ++i) {
        if (i != DotImage && i < FirstSeasonImage)
            window.images[i]->keepOnScreen = 0;
    }
    window.images[DotImage]->visible = 0;
    window.images[FirstSeasonImage]->SetSubText("", SubTextAbove);
    struct Row {
        float x, y, w, h;
        uint32_t colour;
        const char* first;
    };
    // In the order of the list constants. The texts are samples that UpdateMiniMap replaces.
    const Row rows[MapListCount] = {
        {174, 17, 380, 16, 0xFFE0B87Du, "Round Hill Territory"},
        {174, 30, 380, 16, 0xFFE0B87Du, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"},
        {174, 43, 380, 16, 0xFFE0B87Du, "Zone 890 x 90 x 109"},
        {100, 86, 64, 16, 0xFF746042u, "11:26"},
        {80, 72, 64, 16, 0xFF746042u, "12 21 2012"},
    };
    for (const Row& row : rows) {
        const int32_t index = ui->AddTextList(w, 1, 1, 1, left + row.x * s, top + row.y * s, row.w * s, row.h * s,
                                              row.colour, false, false, false, false);
        if (index < 0)
            return false;
        MapRow(*window.textLists[static_cast<size_t>(index)], row.first);
    }
    window.Close();
    return true;
}

// Refreshes the open panel from the player, the world and the game clock. Returns false and
// changes nothing without an interface, a player or a complete open window, or while the device is
// lost.
bool YorvuEngine::UpdateMiniMap()
{
    DXInterface* ui = MapUi(*this);
    if (ui == nullptr || renderer->deviceLost != 0 || player == nullptr)
        return false;
    DXPanel* window = ui->FindPanel(MiniMapWindowId);
    // The fixed indexes below are used without further checks, so both counts must match exactly.
    if (window == nullptr || window->open == 0 || window->images.size() != MapImageCount ||
        window->textLists.size() != MapListCount)
        return false;
    const float s = options.uiScale / 100.0f;
    // raw keeps the sector position for the heading, the dots and the game master's text; the copy
    // is converted in place to zone coordinates for the tiles and the position line.
    const YPosition raw = player->position;
    YPosition inZone = raw;
    WorldSectorToZone(inZone);
    const int32_t zone = inZone.sector;
    MinimapTile tiles[4];
    const float side = 256.0f * s;
    MinimapTiles(zone, inZone.x, inZone.z, side, tiles);
    // A tile is pointed again only when its zone or offset changed: a
    // missing bitmap is not looked for every frame.
    for (int32_t i = 0; i < 4; ++i) {
        DXOverlay& tile = *window->images[FirstTileImage + static_cast<size_t>(i)];
        const int32_t size = static_cast<int32_t>(side);
        // userValues[0] holds the zone plus one, so zone 0 differs from a stored 0. The size is
        // compared too, so that a new interface scale also points the tile again.
        if (tile.userValues[0] == tiles[i].zone + 1 && tile.atlasX == tiles[i].dx && tile.atlasY == tiles[i].dy &&
            tile.atlasSize == size)
            continue;
        const std::string name = std::to_string(tiles[i].zone) + "_surface";
        ui->SetAtlasImage(tile, name.c_str(), "panel_blank", tiles[i].dx, tiles[i].dy, size, "Zone");
        tile.userValues[0] = tiles[i].zone + 1;
    }
    DXOverlay& arrow = *window->images[ArrowImage];
    arrow.rotation = raw.yaw;
    DXOverlay& dots = *window->images[DotImage];
    // Hidden first, so leaving game master mode or losing the world removes the dots without
    // clearing the stamps.
    dots.visible = 0;
    if (options.gmMode && world != nullptr) {
        dots.stamps.clear();
        // The arrow is 32 reference pixels square, so 16 scaled pixels in from its corner is its
        // middle, the player's point on the map.
        const float cx = arrow.drawRect.left + 16.0f * s;
        const float cy = arrow.drawRect.top + 16.0f * s;
        // The character list changes under the engine lock (the frame holds
        // it) and its entries are reset under the frame/input lock; the
        // world's read hold keeps the grid they stand on in place.
        YReadHold read(world->sectorsCS);
        for (const YorvuCreature* character : world->characters) {
            if (character == nullptr || character->setUp == 0)
                continue;
            const YVector3 d = raw.Difference(character->position);
            // Half a pixel a unit on both axes: d.x = -100 lands 50 pixels right of the centre and
            // d.z = -100 lands 50 above it, as screen y grows downward.
            if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < DotRange)
                dots.stamps.emplace_back(cx - 0.5f * d.x, cy + 0.5f * d.z);
        }
        dots.visible = world->characters.empty() ? 0 : 1;
    }
    const int32_t temperature = world != nullptr ? world->temperature : 0;
    // The rotation is zero at a temperature of -30 and changes by one degree a degree, in the
    // negative direction: 20 gives -50 degrees, about -0.87 radians.
    window->images[MercuryImage]->rotation = -static_cast<float>(temperature + 30) * MapDegreesToRadians;
    const YorvuPlayer::Territory& territory = player->territory;
    // The temporary text lives until the end of the full statement, so the c_str pointer stays
    // valid throughout MapRow. The calls below rely on the same rule.
    MapRow(*window->textLists[TerritoryList],
           TerritoryLine(territory.name, static_cast<int32_t>(territory.danger), static_cast<int32_t>(territory.warning),
                         static_cast<int32_t>(player->accessLevel))
               .c_str());
    MapRow(*window->textLists[OwnerList],
           OwnerLine(territory.tribeName, static_cast<int32_t>(territory.relation)).c_str());
    MapRow(*window->textLists[PositionList],
           PositionLine(zone, inZone.x, inZone.z, options.gmMode, raw.sector, raw.x, raw.z, raw.yaw).c_str());
    MapRow(*window->textLists[TimeList], GameTimeText(gameClock.gameHour, gameClock.gameMinute).c_str());
    MapRow(*window->textLists[DateList],
           GameDateText(gameClock.gameMonth, gameClock.gameDay, gameClock.gameYear).c_str());
    const int32_t season = gameClock.season;
    // A season outside 0 to 3 hides all four icons, and the temperature text is then skipped as
    // well.
    for (size_t i = 0; i < 4; ++i) {
        DXOverlay& icon = *window->images[FirstSeasonImage + i];
        icon.visible = static_cast<int32_t>(i) == season ? 1 : 0;
    }
    if (season >= 0 && season < 4) {
        DXOverlay& shown = *window->images[FirstSeasonImage + static_cast<size_t>(season)];
        // The temperature is written over the current season's icon while that icon's state is 1;
        // otherwise the text is switched off again.
        if (shown.state == 1) {
            shown.SetSubText((std::to_string(temperature) + " C").c_str(), SubTextAbove);
            shown.subText.enabled = 1;
        } else {
            shown.subText.enabled = 0;
        }
    }
    // Cleared after the test above, so an icon shows its text in the next frame only if its state
    // is set to 1 again in between.
    for (size_t i = 0; i < 4; ++i)
        window->images[FirstSeasonImage + i]->state = 0;
    return true;
}
