// The sample world: a small data set of our own that the client starts and
// plays offline with, made by code (no file of it is kept in the
// repository). Everything lies where the client reads it in its normal pack
// mode: "Data\\" + pack + ".ysip" archives, and the cursor image in the
// working folder.
//
// What it holds: the databases start-up reads ("Source"), a world of 3 x 3
// zones around the offline start ("Zone": ground-level and surface bitmaps,
// water files), the surface textures of every season ("Environment"), the
// water texture ("Texture"), a tree model of every species with its
// textures ("Environment"), the graphics object's and the interface's fonts
// ("Font"), our compiled effects and two particle effect scripts ("Scripts"), the sky's
// gradients, discs and glare with the particle textures ("Texture") and
// star points ("Environment"), mesh sets of every object class with their
// texture lists ("Meshes"; their textures in "Texture"), a human character (skeleton, body-part
// meshes, texture lists and description files in "Character", its texture
// sets in "Texture", idle, walk, run and action animations and a death of
// animation sets 0 and 1 in "Anim"), the interface sounds, the login music
// theme, the player's splash and the world environment's sounds ("Sound"),
// the ambient and fog maps ("Environment"), the interface's images
// ("Interface") and "cursor.tga".
#pragma once

#include "formats/pack_writer.h"

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

struct SamplePack {
    std::string name; // written as "Data/" + name + ".ysip"
    uint8_t compression = PackFixtureZlib;
    std::vector<PackFixtureFile> files;
};

struct SampleSet {
    std::vector<SamplePack> packs;
    // Files of the working folder itself.
    std::vector<PackFixtureFile> workingFolderFiles;
};

// Written last into the working folder; holds SampleSetVersion. A folder
// whose stamp holds the current version has the current set.
constexpr const char* SampleStampName = "sample_world.stamp";
// Raised whenever the set changes, so that older sets are made again.
constexpr uint32_t SampleSetVersion = 27;

// The world's shape: the offline start of the settings (sector 210 at 1039,
// 1878, which is sector 452 at 15, 342) lies in zone 106; the zones around it
// are made too, rows 1 to 3 and columns 25 to 27 of the 40 zones a row.
constexpr int32_t SampleZoneFirstRow = 1;
constexpr int32_t SampleZoneFirstColumn = 25;
constexpr int32_t SampleZoneCount = 3; // on a side
constexpr int32_t SampleStartSector = 452;
constexpr float SampleStartX = 15.0f;
constexpr float SampleStartZ = 342.0f;

// The sample world's ground, water and surfaces by world cell: x = sector
// column x 512 + the cell's x in the sector, z likewise with the row.
// Heights in tenths of a unit; SampleNoWater where there is none.
constexpr int32_t SampleNoWater = INT32_MIN;
int32_t SampleGroundTenths(int32_t worldX, int32_t worldZ);
int32_t SampleWaterTenths(int32_t worldX, int32_t worldZ);
uint8_t SampleSurfaceId(int32_t worldX, int32_t worldZ);
// The zone numbers of the world, row by row.
std::vector<int32_t> SampleZoneNumbers();
// The lake beside the start: centre in world cells and its water level.
constexpr int32_t SampleLakeX = 52 * 512 + 15 + 40;
constexpr int32_t SampleLakeZ = 5 * 512 + 342 + 55;
constexpr int32_t SampleLakeRadius = 40;
constexpr int32_t SampleLakeLevelTenths = 120;

// The parts of the set, one pack each.
SamplePack SampleSourcePack();
SamplePack SampleZonePack();
SamplePack SampleEnvironmentPack();
SamplePack SampleTexturePack();
// "Font": the graphics object's "Arial 16" and "Tempus 48", and
// "Bookman 10" to "Bookman 28", every size the interface's three fonts take
// at a UI scale of 100 to 200 percent.
constexpr uint32_t SampleBookmanSmallest = 10;
constexpr uint32_t SampleBookmanLargest = 28;
SamplePack SampleFontPack();
bool SampleScriptsPack(SamplePack& out, std::string& error);
SamplePack SampleMeshPack();
// The object meshes' textures, which go into the "Texture" pack.
std::vector<PackFixtureFile> SampleMeshTextures();
SamplePack SampleCharacterPack();
SamplePack SampleAnimationPack();
// The action animations of the "Anim" pack (sets 0 and 1) with their
// vocabulary names and frame counts: the timed actions' animation table.
struct SampleActionAnimation {
    int32_t id;
    const char* name;
    int32_t frames;
};
const std::vector<SampleActionAnimation>& SampleActionAnimations();
// The character's texture sets, which go into the "Texture" pack.
std::vector<PackFixtureFile> SampleCharacterTextures();
// A tree model (".srt") for every tree species of the game data, with its
// textures, which go into the "Environment" pack.
std::vector<PackFixtureFile> SampleTreeFiles();
// A grove around the offline start: trees as the server's tree messages
// place them (sector, cell, species 1 to 8, rotation, scale).
struct SampleTree {
    int32_t sector;
    uint16_t cellX;
    uint16_t cellZ;
    uint8_t species;
    float rotation;
    float scale;
};
std::vector<SampleTree> SampleTrees();
PackFixtureFile SampleCursor();
// The grass blade texture, the distant land (the low-resolution height,
// water and blend maps with the seasons' surface atlases) and the
// waterfall's textures, for "Environment".
std::vector<PackFixtureFile> SampleDistantLandFiles();
// The waterfall beside the start: a sheet of falling water 8 units wide
// from 14 units above the lake's surface, in the start's zone (zone cells),
// with spray points at its foot.
constexpr int32_t SampleWaterfallX = 52 * 512 + 15 + 12;
constexpr int32_t SampleWaterfallZ = 5 * 512 + 342 + 24;
// The interface sounds ("button_thump", "button_shake", "button_pack", mono),
// the music theme that start-up plays (SampleThemeName, stereo, eight
// seconds) and the player's splash ("water_descending splash", mono).
constexpr const char* SampleThemeName = "music_theme_yorvu";
SamplePack SampleSoundPack();
// The sky's textures (sky gradients, "sun", "moon", "halo") and the
// particles' ("spark", "flame", "flameBase", "flameNoise"), for the
// "Texture" pack; the star points "stars.yvb" for "Environment"; the effect
// scripts "fx_001.effect" and "fx_002.effect" for "Scripts".
constexpr int32_t SampleSkyGradientCount = 8;
constexpr uint32_t SampleStarCount = 600;
std::vector<PackFixtureFile> SampleSkyTextures();
std::vector<PackFixtureFile> SampleParticleTextures();
// The precipitation's textures: "rain_1" (a pale streak), "snow_1" (a soft
// flake) and "splash" (a crown above, a ring below).
std::vector<PackFixtureFile> SamplePrecipitationTextures();
PackFixtureFile SampleStarFile();
std::vector<PackFixtureFile> SampleEffectScripts();

// The world environment: "ambient_map_2048.png" (SampleAmbientMapSize on a
// side: forest, the lake's biome at the lake and the river loudness around
// it) and "fog_map.png" (a light fog) for "Environment"; the river,
// waterfall and weather loops, every biome's day and night bed of every
// season with its ".sns" definitions and the one-shots they name for
// "Sound".
constexpr uint32_t SampleAmbientMapSize = 256;
std::vector<PackFixtureFile> SampleAmbientMaps();
std::vector<PackFixtureFile> SampleAmbientSounds();

// The interface's images ("Interface", ".png"): the login windows' art
// "panel_login_public" and "panel_login_steam" (256 x 256), the buttons
// "button_128" (128 x 32) and "button_220" (256 x 32) with their "_f" and
// "_s" states, the character switch "switch_128" (128 x 32) with its
// "_off", "_off_f", "_on" and "_on_f" states, a background of each aspect
// suffix, "crosshair", the drag
// icon "icon_blank" and "panel_blank" (the windows of subsystems not built
// yet). Flat colours a drawing test can look for:
constexpr uint32_t SampleLoginBackground = 0xFF1E5028u;
constexpr uint32_t SampleLoginPanelColour = 0xFF8C5A28u;
constexpr uint32_t SampleLinkPanelColour = 0xFF285A8Cu;
constexpr uint32_t SampleButtonColour = 0xFF3C3CA0u;
constexpr uint32_t SampleButtonHovered = 0xFF5050C8u;
constexpr uint32_t SampleButtonPressed = 0xFF28286Eu;
constexpr uint32_t SampleButtonBorder = 0xFFC8C8C8u;
constexpr uint32_t SampleSwitchOnColour = 0xFF3C8C3Cu;
constexpr uint32_t SampleCharacterBackground = 0xFF402040u;
// The options window's "panel_options_new" and the key-binding window's
// "panel_keybinds" (both in this colour), the arrows "button_arrow_left" and
// "button_arrow_right", "button_exit", "button_keybinds" and the key box
// "switch_keybinds" with its four states.
constexpr uint32_t SampleOptionsPanelColour = 0xFF5A3C64u;
SamplePack SampleInterfacePack();
// The exit and help windows' backgrounds "panel_exit" and "panel_help"
// (256 x 256, in "Interface").
constexpr uint32_t SampleExitPanelColour = 0xFF6E2828u;
constexpr uint32_t SampleHelpPanelColour = 0xFF286E6Eu;
// The heads-up display's and the inventory's art in "Interface": the
// control bar's eight switches ("switch_help" ... "switch_stats", each
// "_off", "_off_f", "_on", "_on_f"), "button_level_up", "button_close", the progress bars
// "slider_green_256" and "slider_green" with their parts, the action bars'
// backgrounds, "panel_inventory", the clear "icon_invis", the skill icons of
// the combat and resource bars, the combat arrows, and "icon_" + the client
// name of the axe, the lantern, the rock and the crate. Flat colours:
constexpr uint32_t SampleControlSwitchColour = 0xFF6E3C8Cu;
constexpr uint32_t SampleActionBarColour = 0xFF503C28u;
constexpr uint32_t SampleInventoryColour = 0xFF2C4C5Cu;
constexpr uint32_t SampleArrowColour = 0xFFE0E020u;
constexpr uint32_t SampleAxeIconColour = 0xFFD03030u;
constexpr uint32_t SampleLanternIconColour = 0xFFF0B020u;
// The container windows' backgrounds ("panel_container_05" ... "_50"), the
// loot window's ("panel_looting") and the buttons "button_bar_40" and
// "button_bar_perm".
constexpr uint32_t SampleContainerColour = 0xFF4C3C2Cu;
constexpr uint32_t SampleLootColour = 0xFF3C2C4Cu;
// The heads-up windows' art, added to the interface pack: the gauges' frames
// and switches, every bar's track, fill and cap ("_slide_00", "_head_00")
// in its colour, the target frame, the name plate, the stats and plant
// windows, the buff icons "buff_blank", "buff_50" and "buff_96", and the
// minimap's mask (a round opaque disc), frame, arrow (a bar pointing up from
// the middle), dot and season icons.
void AddSampleHudArt(std::vector<PackFixtureFile>& files);
// The skills, level-up, stat-up and action windows' art, the crafts bars'
// skill icons and the gather slots' resource icons.
void AddSampleSkillsArt(std::vector<PackFixtureFile>& files);
constexpr uint32_t SampleTargetPanelColour = 0xFF305068u;
constexpr uint32_t SamplePlatePanelColour = 0xFF503050u;
constexpr uint32_t SampleBarRed = 0xFFE02020u;
constexpr uint32_t SampleBarGreen = 0xFF20C040u;
constexpr uint32_t SampleBarYellow = 0xFFE0D020u;
constexpr uint32_t SampleBarTrack = 0xFF202020u;
constexpr uint32_t SampleBuffBlank = 0xFF808080u;
constexpr uint32_t SampleBuffColour50 = 0xFF20E0E0u;
constexpr uint32_t SampleBuffColour96 = 0xFFE020E0u;
constexpr uint32_t SampleMinimapArrow = 0xFFFFFF00u;
// The stack split window's art, added to the interface pack: "panel_split"
// and "button_80" (with "_f" and "_s"); its arrows are the interface's.
void AddSampleSplitArt(std::vector<PackFixtureFile>& files);
constexpr uint32_t SampleSplitPanelColour = 0xFF2C5C3Cu;
// The party window's, emote bar's and entity label window's art, added to
// the interface pack: the portrait underlays, "panel_label", "button_100",
// the emote bar's two backgrounds, its switch "switch_panel_orient", its
// arrows and each emote's button (the animation's name without the id).
void AddSampleSocialArt(std::vector<PackFixtureFile>& files);
constexpr uint32_t SamplePortraitColour = 0xFF607080u;
constexpr uint32_t SamplePortraitLeaderColour = 0xFFE0A000u;
constexpr uint32_t SampleLabelPanelColour = 0xFF4A3A6Au;
constexpr uint32_t SampleEmoteBarColour = 0xFF283C50u;
constexpr uint32_t SampleEmoteButtonColour = 0xFFC06090u;

// The chat console's art, added to the interface pack: "panel_chat", the tab
// backgrounds "panel_chat_t1" ... "_t4" (each its own colour, Local first;
// like "panel_chat", clear in the bottom quarter),
// "panel_chat_input", the tab switch "switch_tab_80" (off, the shown tab, and
// on), the opacity slider's handle "button_dot" and the channel filter's box
// "switch_checkbox" with their states.
void AddSampleChatArt(std::vector<PackFixtureFile>& files);
constexpr uint32_t SampleChatPanelColour = 0xFF202020u;
constexpr uint32_t SampleChatTabColours[4] = {0xFF1C3C5Cu, 0xFF5C1C3Cu, 0xFF5C3C1Cu, 0xFF1C5C3Cu};
constexpr uint32_t SampleChatInputColour = 0xFF101018u;
constexpr uint32_t SampleChatTabShownColour = 0xFF707070u;
constexpr uint32_t SampleChatTabOtherColour = 0xFF303030u;
constexpr uint32_t SampleChatDotColour = 0xFFC0C0C0u;

// The whole set. False with error set when a part cannot be made.
bool BuildSampleSet(SampleSet& out, std::string& error);
// Writes the set into folder (made when missing) and then the stamp.
bool WriteSampleSet(const SampleSet& set, const std::string& folder, std::string& error);
// True when folder holds the stamp of the current version.
bool SampleSetIsCurrent(const std::string& folder);
