// A game master's "*" words that ask the server to act: one game-master
// request (24) each, a few that print the client's own state, and the
// spawn, terrain and water words (gm_spawn_commands.cpp).
#include "actions/console/command_arguments.h"
#include "actions/console/console_output.h"
#include "actions/console/console_requests.h"
#include "actions/console/gm_words.h"
#include "core/client_state.h"
#include "core/game_options.h"
#include "data/game_data.h"
#include "data/records/skill_definition.h"
#include "entities/construction/reseat_rules.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "environment/selection/selection.h"
#include "world/world.h"
#include "world/world_object.h"

#include <cstdlib>
#include <cstring>

namespace {

// Game-master command codes.
enum GMCode : uint32_t {
    // These values are passed to MakeGmRequest and so form part of the request itself; renumbering
    // one changes what the server is asked to do. The numbering has gaps (9 is followed by 13, 29
    // by 33), so give a new code an explicit value instead of relying on its place in the list.
    CraftLearnCode = 1, FreeObjectCode = 2, SetStateCode = 3, RenameCode = 4, GetPlayerCode = 5, StatusCode = 6,
    KickCode = 7, MuteCode = 8, ListCode = 9, SummonCode = 13, HideCode = 14, ItemQualityCode = 19,
    ItemPowerCode = 20, SpawnTreeCode = 21, SetStatCode = 22, SetStatGuideCode = 23, SetSkillCode = 24,
    SetSkillGuideCode = 25, SetAgeCode = 26, SetLegendCode = 27, SetDamageCode = 28, HealCode = 29,
    SetPowerCode = 33, TribeNameCode = 34, TribeMoveCode = 35, TribeExpandCode = 36, TribeNearCode = 37,
    TribeNearMaxCode = 38, TotemNearCode = 39, TribeGetIdCode = 40, TribeDistCode = 41, TribeLocationCode = 42,
    GodModeCode = 43, PlayerModeCode = 44, AddXpCode = 46, SetHpCode = 47, SkillCode = 48, NpcNearCode = 49,
    NpcReportCode = 50, GetToonCode = 51, GetTribeCode = 52, GetHomeCode = 53, GetInfoCode = 54,
    GetDamageCode = 55, BuildCode = 56, UnlearnCode = 57, WeatherCode = 58, WarzoneCode = 59, DestroyCode = 60,
    RestCode = 61, FeedCode = 62, AddSchemeCode = 63, AiSwitchCode = 64, TeleportCode = 65, TeleportIdCode = 66,
    TribeTeleportCode = 67, TeleportRealCode = 68, StatReportCode = 69, SkillReportCode = 70,
    TribeListCode = 72, TribeUseBanCode = 73, GetCartsCode = 74,
};

// Values of StatusCode requests. "*ban" and "*unban" are shortcuts for the 3 and 1 that
// "*setstatus" also accepts.
constexpr uint32_t BanStatus = 3;
constexpr uint32_t UnbanStatus = 1;
// DestroyWord requires both limits before it sends a creature for removal: the id must reach the
// first and the class id the second.
constexpr uint32_t FirstWorldCreatureId = 1000000;
constexpr int32_t FirstCreatureClass = 50000;
// Both ends are included, so a bare "*craftlearn" looks at 75 skill indices.
constexpr int32_t FirstCraftSkill = 125;
constexpr int32_t LastCraftSkill = 199;

bool IsServerWord(const char* word, const char* known) { return TextEqualsNoCase(word, known); }

// The whole rest must be "on", in any letter case. An empty rest or "on now" counts as not on,
// which the callers either refuse (HideWord, AiSwitchWord) or treat as off (GodModeWord,
// PlayerModeWord, OnWord).
bool IsOn(const YTextLong& rest) { return TextEqualsNoCase(rest.c_str(), "on"); }

// atoi reads leading digits and ignores what follows, so "12abc" gives 12, and text without a
// number gives 0. A negative number wraps: "-1" becomes 4294967295. The typed number has to fit an
// int.
uint32_t RestWhole(const YTextLong& rest) { return static_cast<uint32_t>(std::atoi(rest.c_str())); }

// The rest split at its first blank; without one the whole rest is first.
void SplitServerRest(const YTextLong& rest, YTextLong& first, YTextLong& after)
{
    // The presets are the answer for a rest without a blank: "Ana" gives "Ana" and an empty second
    // part. "Ana North Bay" gives "Ana" and "North Bay", so the first part can't hold a blank
    // while the second can.
    first = rest;
    after = "";
    rest.Split(' ', first, after);
}

// Fills text1 alone. Handlers that need more, such as a target id in valueA or a second name in
// text2, add it to the returned request before sending.
GMRequest GMRequestWithText(uint32_t code, const YTextLong& text)
{
    GMRequest request = MakeGmRequest(code);
    CopyRequestText(request.text1, text.c_str());
    return request;
}

bool SendGMCode(YorvuWorld& world, uint32_t code) { return SendGMRequest(world, MakeGmRequest(code)); }

// Without a target nothing is sent and the word reports false. The caller chooses the targeting
// rule by the function it uses to obtain the target; this step sees just the resulting id.
bool SendGMTarget(YorvuWorld& world, uint32_t code, const GMTarget& target)
{
    if (!target.Found())
        return false;
    GMRequest request = MakeGmRequest(code);
    request.valueA = target.id;
    return SendGMRequest(world, request);
}

// A negative result means that no skill has this name. Index 0 is a real skill, so callers test
// for below zero and not for zero.
int32_t SkillIndexOf(const char* word) { return GameData().FindSkillByName(word); }

// "*getplayer", "*getcarts", "*summon": a name, else the selection's id.
bool NameOrSelection(YorvuWorld& world, const char* word, const YTextLong& rest)
{
    // Whatever is neither "*getplayer" nor "*getcarts" becomes a summon, which is how the short
    // form "*sum" works without a test of its own. Another word routed here needs its own branch,
    // or it would summon.
    const uint32_t code = IsServerWord(word, "*getplayer") ? GetPlayerCode : IsServerWord(word, "*getcarts") ? GetCartsCode : SummonCode;
    // A typed name takes precedence over the selection and travels as text; the selection travels
    // as an id in valueA.
    if (!rest.IsEmpty())
        return SendGMRequest(world, GMRequestWithText(code, rest));
    return SendGMTarget(world, code, SelectionTarget(world));
}

// Words whose name or text is the whole rest, required.
bool TextWord(YorvuWorld& world, const char* word, const YTextLong& rest)
{
    // ServerWords routes a word to this handler and this table gives its code, so a new word needs
    // a row in both. With a row missing here, the word is recognised but ends in false with
    // nothing sent.
    static const struct {
        const char* word;
        uint32_t code;
    } rows[] = {
        {"*gettoon", GetToonCode},        {"*gettribe", GetTribeCode},       {"*kick", KickCode},
        {"*tribeexpand", TribeExpandCode}, {"*tribenear", TribeNearCode},     {"*tribenearmax", TribeNearMaxCode},
        {"*totemnear", TotemNearCode},    {"*tribegetid", TribeGetIdCode},   {"*tribelocation", TribeLocationCode},
    };
    for (const auto& row : rows) {
        // The first matching row settles the result: an empty rest returns false at once instead
        // of trying later rows.
        if (IsServerWord(word, row.word))
            return !rest.IsEmpty() && SendGMRequest(world, GMRequestWithText(row.code, rest));
    }
    return false;
}

// Words that send their code alone.
bool CodeWord(YorvuWorld& world, const char* word, const YTextLong&)
{
    // As in TextWord, each word needs a row here as well as one in ServerWords. Text typed after
    // the word is ignored.
    static const struct {
        const char* word;
        uint32_t code;
    } rows[] = {
        {"*getdamage", GetDamageCode}, {"*npcreport", NpcReportCode}, {"*statreport", StatReportCode},
        {"*tribelist", TribeListCode}, {"*feed", FeedCode},
    };
    for (const auto& row : rows) {
        if (IsServerWord(word, row.word))
            return SendGMCode(world, row.code);
    }
    return false;
}

// "*gethome" is the fallback branch here, so any further word routed to this handler would be sent
// as GetHomeCode until it gets a test.
bool CreatureRuleWord(YorvuWorld& world, const char* word, const YTextLong&)
{
    return SendGMTarget(world, IsServerWord(word, "*getinfo") ? GetInfoCode : GetHomeCode, CreatureTarget(world));
}

// The four words differ in their code alone; the target comes from SelfTarget, and without one
// nothing is sent.
bool SelfRuleWord(YorvuWorld& world, const char* word, const YTextLong&)
{
    static const struct {
        const char* word;
        uint32_t code;
    } rows[] = {
        {"*heal", HealCode}, {"*rest", RestCode}, {"*setstatguide", SetStatGuideCode},
        {"*setskillguide", SetSkillGuideCode},
    };
    for (const auto& row : rows) {
        if (IsServerWord(word, row.word))
            return SendGMTarget(world, row.code, SelfTarget(world));
    }
    return false;
}

// The number may be left out: a bare "*npcnear" sends 0 in valueA, while "*npcnear 5" sends 5.
bool NpcNearWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    int32_t number = 0;
    YCommandArgument<int32_t> argument(&number);
    argument.optional = true;
    argument.defaultValue = 0;
    const char* cursor = rest.c_str();
    if (!argument.Parse(cursor))
        return false;
    GMRequest request = MakeGmRequest(NpcNearCode);
    request.valueA = static_cast<uint32_t>(number);
    return SendGMRequest(world, request);
}

// The whole rest is looked up as one skill name, blanks included, whereas "*craftlearn" cuts its
// name at the first blank.
bool SkillReportWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    GMRequest request = MakeGmRequest(SkillReportCode);
    request.valueA = static_cast<uint32_t>(SkillIndexOf(rest.c_str()));
    return SendGMRequest(world, request);
}

// Works from the client's own rank list and sends nothing. Each name goes both to the console and
// to an alert; an empty list shows nothing but still counts as handled.
bool RankReportWord(YorvuWorld& world, const char*, const YTextLong&)
{
    if (world.player == nullptr)
        return false;
    for (const YNamedEntry& rank : world.player->rankNames) {
        PrintConsoleLine(world, YTextLong(rank.name.c_str()));
        ShowConsoleAlert(world, rank.name.c_str());
    }
    return true;
}

bool ListWord(YorvuWorld& world, const char* word, const YTextLong&)
{
    static const char* const kinds[] = {"*online", "*players", "*newplayers", "*guides"};
    // The position in kinds is the value sent, so "*online" sends 0 and "*guides" sends 3.
    // Reordering the array changes the request, and the loop limit has to follow its length.
    for (uint32_t kind = 0; kind < 4; ++kind) {
        if (IsServerWord(word, kinds[kind])) {
            GMRequest request = MakeGmRequest(ListCode);
            request.valueA = kind;
            return SendGMRequest(world, request);
        }
    }
    return false;
}

// Prints the id of whatever kind of target the selection gives, without asking the server.
bool GetIdWord(YorvuWorld& world, const char*, const YTextLong&)
{
    const GMTarget target = SelectionTarget(world);
    if (!target.Found())
        return false;
    YTextLong text("ID: ");
    text.Append(std::to_string(target.id).c_str());
    PrintConsoleLine(world, text);
    return true;
}

bool GetClassNameWord(YorvuWorld& world, const char*, const YTextLong&)
{
    const GMTarget target = SelectionTarget(world);
    YTextShort name;
    // A selected creature is tried first and names itself through its model; an object's name has
    // to be looked up by class id. A failed lookup or an empty name prints nothing and returns
    // false.
    if (world.selection != nullptr && world.selection->creature != nullptr) {
        name = world.selection->creature->modelName;
    } else if (target.kind == GMTarget::Object) {
        if (!GameData().GetObjectClientClassName(static_cast<int32_t>(target.object->classId), name))
            return false;
    }
    if (name.IsEmpty())
        return false;
    PrintConsoleLine(world, YTextLong(name.c_str()));
    return true;
}

// Creatures carry no owner name in the client: only an object's is printed.
bool GetOwnerWord(YorvuWorld& world, const char*, const YTextLong&)
{
    const GMTarget target = SelectionTarget(world);
    if (target.kind != GMTarget::Object)
        return false;
    PrintConsoleLine(world, YTextLong(target.object->ownerName.c_str()));
    return true;
}

// The object converts to a position itself, while a creature holds one as a member. The result
// points into the entity and not into the GMTarget, so callers may pass a temporary target, but
// must not keep the pointer beyond the entity's life.
const YPosition* GMTargetPosition(const GMTarget& target)
{
    if (target.kind == GMTarget::Object)
        return target.object;
    return target.creature != nullptr ? &target.creature->position : nullptr;
}

bool GetPosWord(YorvuWorld& world, const char*, const YTextLong&)
{
    const YPosition* at = GMTargetPosition(SelectionTarget(world));
    if (at == nullptr)
        return false;
    // The vertical axis is y, so it is printed last as the height, after the two ground
    // coordinates x and z.
    YTextLong text("PosX: ");
    text.AppendFloat2(at->x).Append(" PosZ: ").AppendFloat2(at->z).Append(" Height: ").AppendFloat2(at->y);
    PrintConsoleLine(world, text);
    return true;
}

bool GetDistWord(YorvuWorld& world, const char*, const YTextLong&)
{
    // Two positions are needed, so the word fails without a player even when something is
    // selected.
    const YPosition* at = GMTargetPosition(SelectionTarget(world));
    if (at == nullptr || world.player == nullptr)
        return false;
    YTextLong text("Distance: ");
    text.AppendFloat2(world.player->position.HorizontalDistance(*at));
    PrintConsoleLine(world, text);
    return true;
}

bool GetScaleWord(YorvuWorld& world, const char*, const YTextLong&)
{
    const GMTarget target = ClientTarget(world);
    if (!target.Found())
        return false;
    YTextLong text("Scale: ");
    // Once Found() has passed, a target that isn't an object is taken to be a creature, so its
    // pointer is used without a further check.
    text.AppendFloat2(target.kind == GMTarget::Object ? target.object->scale : target.creature->scale);
    PrintConsoleLine(world, text);
    return true;
}

bool TeleportWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    if (rest.IsEmpty())
        return false;
    const GMTarget target = SelfTarget(world);
    // Two kinds of refusal: a target that exists but isn't a character gets an alert, while no
    // target at all fails silently.
    if (!target.IsCharacter()) {
        if (target.Found())
            ShowConsoleAlert(world, "You can't teleport this Creature!");
        return false;
    }
    // Who is moved goes in valueA and where to goes in text1. The whole rest is the destination,
    // so it may contain blanks.
    GMRequest request = GMRequestWithText(TeleportCode, rest);
    request.valueA = target.id;
    return SendGMRequest(world, request);
}

bool TeleportToonWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    if (rest.IsEmpty())
        return false;
    YTextLong name, destination;
    SplitServerRest(rest, name, destination);
    // The typed order is name then destination, but the request holds the destination in text1, as
    // "*teleport" does, and the name in text2. "*tptoon Ana North Bay" sends "North Bay" in text1
    // and "Ana" in text2.
    GMRequest request = GMRequestWithText(TeleportCode, destination);
    CopyRequestText(request.text2, name.c_str());
    return SendGMRequest(world, request);
}

// The teleport mark holds the player's position reports until the
// server's relocation of the player ends the teleport.
void HoldPositionReports(YorvuWorld& world)
{
    if (world.clientState != nullptr)
        world.clientState->teleportHold = true;
}

bool TeleportIdWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    if (rest.IsEmpty())
        return false;
    GMRequest request = MakeGmRequest(TeleportIdCode);
    request.valueA = RestWhole(rest);
    // The hold is set before the request goes out, so that reports are already held when the
    // server begins to act on it.
    HoldPositionReports(world);
    return SendGMRequest(world, request);
}

bool TeleportRealWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    if (rest.IsEmpty() || world.player == nullptr)
        return false;
    GMRequest request = GMRequestWithText(TeleportRealCode, rest);
    // This form moves the player by the player's own id, whatever is selected; "*teleport" goes by
    // SelfTarget instead.
    request.valueA = world.player->id;
    HoldPositionReports(world);
    return SendGMRequest(world, request);
}

bool HideWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    // Strict switch: anything but "on" or "off" is refused, so a typing slip doesn't change the
    // hidden state. "*godmode" and "*playermode" are looser and read everything except "on" as
    // off.
    const bool on = IsOn(rest);
    if (!on && !TextEqualsNoCase(rest.c_str(), "off"))
        return false;
    GMRequest request = MakeGmRequest(HideCode);
    request.valueA = on ? 1 : 0;
    return SendGMRequest(world, request);
}

bool GodModeWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    const bool on = IsOn(rest);
    // The local flag changes at once, without waiting for an answer from the server. A bare
    // "*godmode" turns the mode off, as the empty rest isn't "on".
    if (world.player != nullptr)
        world.player->godMode = on;
    GMRequest request = MakeGmRequest(GodModeCode);
    request.valueA = on ? 1 : 0;
    return SendGMRequest(world, request);
}

bool PlayerModeWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    const bool on = IsOn(rest);
    if (world.player != nullptr)
        world.player->accessLevel = on ? 3 : 11;
    GMRequest request = MakeGmRequest(PlayerModeCode);
    request.valueA = on ? 1 : 0;
    return SendGMRequest(world, request);
}

// Anything but "on" is sent as 0, including an empty rest.
bool OnWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    GMRequest request = MakeGmRequest(WarzoneCode);
    request.valueA = IsOn(rest) ? 1 : 0;
    return SendGMRequest(world, request);
}

bool MuteWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    YTextShort name;
    int32_t minutes = 0;
    YCommandArgument<YTextShort> nameArgument(&name);
    YCommandArgument<int32_t> minutesArgument(&minutes);
    const char* cursor = rest.c_str();
    // Both parsers share one cursor, which each moves past what it has read, so they must run in
    // the typed order. The || keeps that order and stops at the first failure: "*mute Ana 30"
    // gives "Ana", then 30, and "*mute Ana" is refused.
    if (!nameArgument.Parse(cursor) || !minutesArgument.Parse(cursor))
        return false;
    GMRequest request = MakeGmRequest(MuteCode);
    CopyRequestText(request.text1, name.c_str());
    request.valueA = static_cast<uint32_t>(minutes);
    return SendGMRequest(world, request);
}

bool RenameWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    YTextLong oldName, newName;
    SplitServerRest(rest, oldName, newName);
    // Both names are required. The split is at the first blank, so "*rename Ana Bea Lee" renames
    // "Ana" to "Bea Lee".
    if (oldName.IsEmpty() || newName.IsEmpty())
        return false;
    GMRequest request = GMRequestWithText(RenameCode, oldName);
    CopyRequestText(request.text2, newName.c_str());
    return SendGMRequest(world, request);
}

bool BanWord(YorvuWorld& world, const char* word, const YTextLong& rest)
{
    if (rest.IsEmpty())
        return false;
    GMRequest request = GMRequestWithText(StatusCode, rest);
    // Any word routed here other than "*ban" is sent as an unban.
    request.valueA = IsServerWord(word, "*ban") ? BanStatus : UnbanStatus;
    return SendGMRequest(world, request);
}

bool SetStatusWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    YTextLong name, status;
    SplitServerRest(rest, name, status);
    const uint32_t value = RestWhole(status);
    // A missing status reads as 0 and so fails this test along with every other number but 1, 3
    // and 4. "*setstatus Ana 3" sends the same request as "*ban Ana".
    if (name.IsEmpty() || (value != 1 && value != 3 && value != 4))
        return false;
    GMRequest request = GMRequestWithText(StatusCode, name);
    request.valueA = value;
    return SendGMRequest(world, request);
}

bool CollisionWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    // The option stores the reverse of what is typed: "off" sets collisionOff to true. Any other
    // rest, an empty one included, turns collision on. This is a client setting and sends no
    // request.
    const bool off = TextEqualsNoCase(rest.c_str(), "off");
    if (world.options != nullptr)
        world.options->collisionOff = off;
    ShowConsoleAlert(world, off ? "Collision turned off" : "Collision turned on");
    return true;
}

bool FreeObjectWord(YorvuWorld& world, const char*, const YTextLong&)
{
    return SendGMTarget(world, FreeObjectCode, SelectionTarget(world));
}

bool DestroyWord(YorvuWorld& world, const char*, const YTextLong&)
{
    const GMTarget target = SelectionTarget(world);
    GMRequest request = MakeGmRequest(DestroyCode);
    request.valueA = target.id;
    // valueB tells the server which kind of thing the id names: 3 for an object, 2 for a creature.
    // A creature with id 1000001 and class id 50010 passes, while one with id 812 is refused
    // whatever its class. The id already stored in valueA has no effect on refusal, as the request
    // is dropped unsent.
    if (target.kind == GMTarget::Object)
        request.valueB = 3;
    else if (target.kind == GMTarget::Creature && target.id >= FirstWorldCreatureId &&
             target.creature->classId >= FirstCreatureClass)
        request.valueB = 2;
    else
        return false;
    return SendGMRequest(world, request);
}

// Takes the id from the text instead of the selection and marks it as an object with kind 3, so
// the creature limits of DestroyWord don't come into play.
bool DestroyByIdWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    GMRequest request = MakeGmRequest(DestroyCode);
    request.valueA = RestWhole(rest);
    request.valueB = 3;
    return SendGMRequest(world, request);
}

// "*build": the selected object's construction group re-checked where it
// stands, whoever owns it; the server is asked to build only on firm
// ground.
bool BuildWord(YorvuWorld& world, const char*, const YTextLong&)
{
    if (world.selection == nullptr || world.selection->object == nullptr)
        return false;
    // The id is copied once, so the re-check and the request name the same object without reading
    // the selection again.
    const uint32_t id = world.selection->object->id;
    int32_t placement = PlacementInvalid;
    {
        // Lock order: the engine lock, then the world's (taken by the
        // re-check).
        ConsoleEngineHold hold(world);
        // The hold lasts for this block alone. The alert, the console line and the request below
        // run after it has been released; code added here runs under the lock and has to keep the
        // lock order.
        placement = world.ReseatObject(id, true);
    }
    // These two results end the command with a message and no request. It still returns true,
    // because the word was understood and answered. Any other placement goes on to the server.
    if (placement == PlacementInvalid || placement == PlacementPending) {
        const char* text = placement == PlacementInvalid
                               ? "Unable to complete building: Invalid location!"
                               : "Unable to complete building: Construction beneath must be completed first!";
        ShowConsoleAlert(world, text);
        PrintConsoleLine(world, YTextLong(text));
        return true;
    }
    GMRequest request = MakeGmRequest(BuildCode);
    request.valueA = id;
    return SendGMRequest(world, request);
}

// Needs a selected object; the state number is passed on without a range check, and an empty rest
// sends 0.
bool SetStateWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    if (world.selection == nullptr || world.selection->object == nullptr)
        return false;
    GMRequest request = MakeGmRequest(SetStateCode);
    request.valueA = world.selection->object->id;
    request.valueB = RestWhole(rest);
    return SendGMRequest(world, request);
}

// "*setstat" and "*setskill": a word and a whole number, then the target.
bool SetStatOrSkillWord(YorvuWorld& world, const char* word, const YTextLong& rest)
{
    YTextShort name;
    int32_t value = 0;
    YCommandArgument<YTextShort> nameArgument(&name);
    YCommandArgument<int32_t> valueArgument(&value);
    const char* cursor = rest.c_str();
    if (!nameArgument.Parse(cursor) || !valueArgument.Parse(cursor))
        return false;
    const bool stat = IsServerWord(word, "*setstat");
    const int32_t index = stat ? YorvuGameData::FindStatByName(name.c_str()) : SkillIndexOf(name.c_str());
    // The two lookups report a miss differently: an unknown stat is 0, an unknown skill is below
    // 0. One shared test would either refuse skill 0 or let an unknown stat through.
    if (stat ? index == 0 : index < 0) {
        ShowConsoleAlert(world, stat ? "Invalid Stat Name" : "Invalid Skill Name");
        return false;
    }
    // The target is looked for after the name has been checked, so a wrong name is reported even
    // when there is no target.
    const GMTarget target = SelfTarget(world);
    if (!target.Found())
        return false;
    GMRequest request = MakeGmRequest(stat ? SetStatCode : SetSkillCode);
    request.valueA = target.id;
    request.valueB = static_cast<uint32_t>(index);
    request.valueC = static_cast<uint32_t>(value);
    return SendGMRequest(world, request);
}

bool SetAgeWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    const float age = static_cast<float>(std::atof(rest.c_str()));
    // Both ends are allowed, so 0 and 100 pass and 100.5 is refused. Text without a number reads
    // as 0 and therefore passes as age 0.
    if (age < 0.0f || age > 100.0f) {
        ShowConsoleAlert(world, "Invalid Age");
        return false;
    }
    const GMTarget target = CreatureTarget(world);
    if (!target.Found())
        return false;
    GMRequest request = MakeGmRequest(SetAgeCode);
    request.valueA = target.id;
    // The age keeps its fraction, so it goes in through SetGMFloat and not as a whole number in
    // valueB.
    SetGMFloat(request, age);
    return SendGMRequest(world, request);
}

// The value after the word goes into valueB through RestWhole, so an empty rest sends 0 for the
// target.
bool SetLegendWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    const GMTarget target = CreatureTarget(world);
    if (!target.Found())
        return false;
    GMRequest request = MakeGmRequest(SetLegendCode);
    request.valueA = target.id;
    request.valueB = RestWhole(rest);
    return SendGMRequest(world, request);
}

bool SetDamageWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    float value = 0.0f;
    YCommandArgument<float> argument(&value);
    const char* cursor = rest.c_str();
    // The typed parser can refuse the text, which the atof used by SetAgeWord can't: here a
    // missing number ends the command instead of becoming 0.
    if (!argument.Parse(cursor))
        return false;
    const GMTarget target = SelfTarget(world);
    if (!target.Found())
        return false;
    GMRequest request = MakeGmRequest(SetDamageCode);
    request.valueA = target.id;
    SetGMFloat(request, value);
    return SendGMRequest(world, request);
}

// Self-rule words with one typed whole number in B.
bool SelfNumberWord(YorvuWorld& world, const char* word, const YTextLong& rest)
{
    // "*addscheme" is the fallback, so another word added to this handler needs its own test or it
    // would be sent with AddSchemeCode.
    const uint32_t code = IsServerWord(word, "*setpower") ? SetPowerCode
                          : IsServerWord(word, "*sethp")  ? SetHpCode
                          : IsServerWord(word, "*addxp")  ? AddXpCode
                                                : AddSchemeCode;
    uint32_t value = 0;
    const char* cursor = rest.c_str();
    // Schemes are read as unsigned, while the other three words accept a sign. A negative amount
    // is carried as its 32-bit pattern: "*addxp -50" puts 4294967246 in valueB.
    if (code == AddSchemeCode) {
        YCommandArgument<uint32_t> argument(&value);
        if (!argument.Parse(cursor))
            return false;
    } else {
        int32_t number = 0;
        YCommandArgument<int32_t> argument(&number);
        if (!argument.Parse(cursor))
            return false;
        value = static_cast<uint32_t>(number);
    }
    const GMTarget target = SelfTarget(world);
    if (!target.Found())
        return false;
    GMRequest request = MakeGmRequest(code);
    request.valueA = target.id;
    request.valueB = value;
    return SendGMRequest(world, request);
}

bool SkillWord(YorvuWorld& world, const char* word, const YTextLong& rest)
{
    YTextShort name;
    int32_t value = 0;
    YCommandArgument<YTextShort> nameArgument(&name);
    YCommandArgument<int32_t> valueArgument(&value);
    // The number may be left out and then counts as 1. "*skill mining" sends value 1 with valueC
    // 0, and "*skillto mining 40" sends 40 with valueC 1, the flag that tells the two words apart.
    valueArgument.optional = true;
    valueArgument.defaultValue = 1;
    if (!ParseCommandArguments(rest.c_str(), nameArgument, valueArgument))
        return false;
    const int32_t index = SkillIndexOf(name.c_str());
    if (index < 0)
        return false;
    GMRequest request = MakeGmRequest(SkillCode);
    request.valueA = static_cast<uint32_t>(index);
    request.valueB = static_cast<uint32_t>(value);
    request.valueC = IsServerWord(word, "*skillto") ? 1 : 0;
    return SendGMRequest(world, request);
}

bool CraftLearnWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    // Without a name, one request is sent for each known and active skill in the craft range, so a
    // single line can lead to as many as 75 sends.
    if (rest.IsEmpty()) {
        bool sent = false;
        for (int32_t index = FirstCraftSkill; index <= LastCraftSkill; ++index) {
            SkillDefinition skill;
            if (!GameData().GetSkillInfo(skill, index) || skill.active == 0)
                continue;
            GMRequest request = MakeGmRequest(CraftLearnCode);
            request.valueA = static_cast<uint32_t>(index);
            sent = SendGMRequest(world, request);
        }
        // False here means that no skill in the range qualified; a single send is enough to make
        // it true.
        return sent;
    }
    YTextLong first, after;
    // The text after the first blank is dropped, so only a skill whose name is one word can be
    // named here.
    SplitServerRest(rest, first, after);
    const int32_t index = SkillIndexOf(first.c_str());
    if (index < 0)
        return false;
    GMRequest request = MakeGmRequest(CraftLearnCode);
    request.valueA = static_cast<uint32_t>(index);
    return SendGMRequest(world, request);
}

bool UnlearnWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    YTextShort name;
    YCommandArgument<YTextShort> argument(&name);
    const char* cursor = rest.c_str();
    if (!argument.Parse(cursor))
        return false;
    const int32_t index = SkillIndexOf(name.c_str());
    if (index < 0)
        return false;
    GMRequest request = MakeGmRequest(UnlearnCode);
    request.valueA = static_cast<uint32_t>(index);
    return SendGMRequest(world, request);
}

// "*aiswitch": a world creature selected alone, and "on" or "off".
bool AiSwitchWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    const bool on = IsOn(rest);
    if (!on && !TextEqualsNoCase(rest.c_str(), "off"))
        return false;
    const YorvuSelection* s = world.selection;
    // Each pointer is tested before it is followed. The player is also a creature and may be the
    // one selected, so that case is ruled out by comparing the pointers.
    if (s == nullptr || s->creature == nullptr || s->object != nullptr || s->creature == world.player)
        return false;
    GMRequest request = MakeGmRequest(AiSwitchCode);
    request.valueA = s->creature->id;
    request.valueB = on ? 1 : 0;
    return SendGMRequest(world, request);
}

// The item is named by a typed id, not by the selection. Both numbers are required, in the order
// id, quality.
bool ItemQualityWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    uint32_t item = 0;
    int32_t quality = 0;
    YCommandArgument<uint32_t> itemArgument(&item);
    YCommandArgument<int32_t> qualityArgument(&quality);
    const char* cursor = rest.c_str();
    if (!itemArgument.Parse(cursor) || !qualityArgument.Parse(cursor))
        return false;
    GMRequest request = MakeGmRequest(ItemQualityCode);
    request.valueA = item;
    request.valueB = static_cast<uint32_t>(quality);
    return SendGMRequest(world, request);
}

bool ItemPowerWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    uint32_t item = 0;
    float power = 0.0f;
    YCommandArgument<uint32_t> itemArgument(&item);
    YCommandArgument<float> powerArgument(&power);
    const char* cursor = rest.c_str();
    if (!itemArgument.Parse(cursor) || !powerArgument.Parse(cursor))
        return false;
    GMRequest request = MakeGmRequest(ItemPowerCode);
    request.valueA = item;
    // The power is a float and so travels in valueD, whereas "*itemquality" sends its whole number
    // in valueB.
    SetGMFloat(request, power);
    return SendGMRequest(world, request);
}

bool SpawnTreeWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    YTextLong first, after;
    SplitServerRest(rest, first, after);
    // Both numbers are required. Since RestWhole stops at the first character that isn't part of
    // the number, "*spawntree 12 40 7" sends 12 and 40 and ignores the 7.
    if (first.IsEmpty() || after.IsEmpty())
        return false;
    GMRequest request = MakeGmRequest(SpawnTreeCode);
    request.valueA = RestWhole(first);
    request.valueB = RestWhole(after);
    return SendGMRequest(world, request);
}

bool WeatherWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    YTextShort name;
    YCommandArgument<YTextShort> argument(&name);
    const char* cursor = rest.c_str();
    if (!argument.Parse(cursor))
        return false;
    static const char* const kinds[] = {"none", "rain", "snow", "sleet", "hail", "heatwave"};
    GMRequest request = MakeGmRequest(WeatherCode);
    // The position in kinds is the value sent: "none" is 0 and "heatwave" is 5. A name outside the
    // list leaves valueA as MakeGmRequest set it, and the request is still sent.
    for (uint32_t kind = 0; kind < 6; ++kind) {
        if (TextEqualsNoCase(name.c_str(), kinds[kind]))
            request.valueA = kind;
    }
    return SendGMRequest(world, request);
}

bool TribeNameWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    const GMTarget target = SelectionTarget(world);
    if (!target.Found())
        return false;
    // The whole rest is the name, so it may contain blanks; the id of the selection goes with it
    // in valueA.
    GMRequest request = GMRequestWithText(TribeNameCode, rest);
    request.valueA = target.id;
    return SendGMRequest(world, request);
}

// Kept apart from TextWord because that handler refuses an empty rest, while this word sends the
// request even without text.
bool TribeMoveWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    return SendGMRequest(world, GMRequestWithText(TribeMoveCode, rest));
}

// Both numbers are required and are sent in the typed order, the first in valueA and the second in
// valueB.
bool TribeDistWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    uint32_t first = 0, second = 0;
    YCommandArgument<uint32_t> firstArgument(&first);
    YCommandArgument<uint32_t> secondArgument(&second);
    const char* cursor = rest.c_str();
    if (!firstArgument.Parse(cursor) || !secondArgument.Parse(cursor))
        return false;
    GMRequest request = MakeGmRequest(TribeDistCode);
    request.valueA = first;
    request.valueB = second;
    return SendGMRequest(world, request);
}

bool DrawingSwitchWord(YorvuWorld& world, const char* word, const YTextLong&)
{
    // The reference selects which display flag is flipped: "*npcbounds" the bounding boxes,
    // "*npcboxes" the player collision display. Each use reverses the current state, so "on" or
    // "off" after the word has no effect.
    bool& display = IsServerWord(word, "*npcbounds") ? world.boundingBoxDisplay : world.playerCollisionDisplay;
    display = !display;
    return true;
}

// The table in the order its words are tried.
const GMWordRow ServerWords[] = {
    {"*getplayer", NameOrSelection}, {"*gettoon", TextWord}, {"*gettribe", TextWord},
    {"*getinfo", CreatureRuleWord}, {"*getdamage", CodeWord}, {"*npcnear", NpcNearWord},
    {"*npcreport", CodeWord}, {"*statreport", CodeWord}, {"*skillreport", SkillReportWord},
    {"*rankreport", RankReportWord}, {"*online", ListWord}, {"*players", ListWord},
    {"*newplayers", ListWord}, {"*guides", ListWord}, {"*getid", GetIdWord},
    {"*getclassname", GetClassNameWord}, {"*getowner", GetOwnerWord}, {"*getpos", GetPosWord},
    {"*gethome", CreatureRuleWord}, {"*getdist", GetDistWord}, {"*getscale", GetScaleWord},
    {"*getcarts", NameOrSelection}, {"*worldinfo", WorldInfoWord}, {"*cartpanel", CartPanelWord},
    {"*tribelist", CodeWord}, {"*teleport", TeleportWord}, {"*tp", TeleportWord},
    {"*teleporttoon", TeleportToonWord}, {"*tptoon", TeleportToonWord}, {"*teleportid", TeleportIdWord},
    {"*tpid", TeleportIdWord}, {"*teleportreal", TeleportRealWord}, {"*tpreal", TeleportRealWord},
    {"*summon", NameOrSelection}, {"*sum", NameOrSelection}, {"*hide", HideWord},
    {"*heal", SelfRuleWord}, {"*rest", SelfRuleWord}, {"*feed", CodeWord},
    {"*godmode", GodModeWord}, {"*gm", GodModeWord}, {"*kick", TextWord},
    {"*mute", MuteWord}, {"*rename", RenameWord}, {"*ban", BanWord},
    {"*unban", BanWord}, {"*setstatus", SetStatusWord}, {"*playermode", PlayerModeWord},
    {"*coll", CollisionWord}, {"*freeobject", FreeObjectWord}, {"*destroy", DestroyWord},
    {"*des", DestroyWord}, {"*destroybyid", DestroyByIdWord}, {"*build", BuildWord},
    {"*setstate", SetStateWord}, {"*spawnstarter", SpawnItemWord}, {"*spawnworld", SpawnItemWord},
    {"*spawnitem", SpawnItemWord}, {"*spawn", SpawnNamedWord}, {"*spawncreature", SpawnCreatureWord},
    {"*spawnnpc", SpawnCreatureWord}, {"*spawndist", SpawnDistanceWord}, {"*setstat", SetStatOrSkillWord},
    {"*setstatguide", SelfRuleWord}, {"*setskill", SetStatOrSkillWord}, {"*setskillguide", SelfRuleWord},
    {"*setage", SetAgeWord}, {"*setlegend", SetLegendWord}, {"*setdamage", SetDamageWord},
    {"*setpower", SelfNumberWord}, {"*sethp", SelfNumberWord}, {"*skill", SkillWord},
    {"*skillto", SkillWord}, {"*craftlearn", CraftLearnWord}, {"*unlearn", UnlearnWord},
    {"*addxp", SelfNumberWord}, {"*addscheme", SelfNumberWord}, {"*aiswitch", AiSwitchWord},
    {"*itemquality", ItemQualityWord}, {"*itempower", ItemPowerWord}, {"*groundsurface", GroundSurfaceWord},
    {"*groundlevel", GroundLevelWord}, {"*groundclear", GroundClearWord}, {"*groundheal", HealGroundWord},
    {"*wateradd", WaterAddWord}, {"*waterremove", WaterRemoveWord}, {"*waterheal", HealGroundWord},
    {"*spawntree", SpawnTreeWord}, {"*weather", WeatherWord}, {"*warzone", OnWord},
    {"*tribename", TribeNameWord}, {"*tribemove", TribeMoveWord}, {"*tribeexpand", TextWord},
    {"*tribenear", TextWord}, {"*tribenearmax", TextWord}, {"*totemnear", TextWord},
    {"*tribegetid", TextWord}, {"*tribedist", TribeDistWord}, {"*tribelocation", TextWord},
    {"*npcbounds", DrawingSwitchWord}, {"*npcboxes", DrawingSwitchWord},
};

} // namespace

// The result is true on every call and means that the request was handed on, not that the server
// accepted it. This lets a handler end with a direct return of this call and keep false for input
// it refused.
bool SendGMRequest(YorvuWorld& world, const GMRequest& request)
{
    SendConsoleRequest(world, &request);
    return true;
}

void SetGMFloat(GMRequest& request, float value)
{
    // Copies the bits of the float unchanged, so 2.5 arrives whole instead of being cut to 2 by a
    // conversion to an integer. The receiver has to read valueD as a float for the codes that use
    // it.
    std::memcpy(&request.valueD, &value, sizeof value);
}

// Called directly instead of through a row in ServerWords; the key and the value are passed on
// unchanged.
void SendTribeTeleportRequest(YorvuWorld& world, uint32_t tribeKey, uint32_t value)
{
    GMRequest request = MakeGmRequest(TribeTeleportCode);
    request.valueA = tribeKey;
    request.valueB = value;
    SendGMRequest(world, request);
}

void SendTribeUseBanRequest(YorvuWorld& world, uint32_t tribeKey, uint32_t value)
{
    GMRequest request = MakeGmRequest(TribeUseBanCode);
    request.valueA = tribeKey;
    request.valueB = value;
    SendGMRequest(world, request);
}

// Runs one console line. False can mean that sending isn't possible, that no row matched, or that
// the handler refused its input; the caller can't tell these apart.
bool YorvuWorld::RunGMServerCommand(YTextLong line)
{
    if (!ConsoleCanSend(*this))
        return false;
    // Preset for a line without a blank, where the whole line is the word and the rest stays
    // empty.
    YTextLong word = line;
    YTextLong rest;
    line.Split(' ', word, rest);
    // The word alone is lowered. The rest keeps its letter case, because it may hold names and
    // text that are sent as typed.
    word.ToLower();
    // ServerWords has no row for "*rs", so after the reload the loop finds nothing and the method
    // returns false.
    if (TextEqualsNoCase(word, "*rs"))
        ReloadEffects();
    for (const GMWordRow& row : ServerWords) {
        // Whole words are compared, so "*tribenear" doesn't catch "*tribenearmax" and the order of
        // the rows doesn't matter for such pairs. The first match ends the search even when its
        // handler returns false. The handler gets the word too, since many rows share one
        // function.
        if (TextEqualsNoCase(word, row.word))
            return row.run(*this, word.c_str(), rest);
    }
    return false;
}
