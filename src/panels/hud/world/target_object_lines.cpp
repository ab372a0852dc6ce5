/*
 * Builds the text rows for a selected object from top to bottom: name, owner, facility, position,
 * then one row chosen by the object's kind. The blocks append to one vector through Add, so their
 * order in the code is the order of the rows. A block whose test fails adds nothing and leaves no
 * gap; only the name row is unconditional.
 */
#include "panels/hud/world/target_object_lines.h"

#include "data/game_data.h"
#include "world/position.h"
#include "world/world_object.h"

namespace {

constexpr int32_t BuildingKind = 6;
constexpr int32_t SiteKind = 13;
constexpr int32_t FireKind = 15;
constexpr int32_t UseStatusKind = 16;
// Compared with == against the whole subKind, so a value such as 6, which contains this bit, does
// not match.
constexpr int32_t ContainerFlag = 4;
// The bound is exclusive: 404 days still reads Inactive, 405 reads Deserted.
constexpr int32_t DesertedDays = 404;
constexpr int32_t InactiveDays = 17;
constexpr int32_t FireReady = 2;
constexpr int32_t FireBurning = 3;
// Row colours of the site's placement.
constexpr int32_t PendingColour = 30;
constexpr int32_t InvalidColour = 27;
constexpr int32_t ValidColour = 28;

void Add(std::vector<TargetObjectLine>& lines, const YTextLong& text, int32_t colour = 0)
{
    TargetObjectLine line;
    line.text = text;
    line.colour = colour;
    lines.push_back(line);
}

} // namespace

std::vector<TargetObjectLine> TargetObjectLines(const YObject& object, int32_t playerId, const YorvuGameData& data)
{
    std::vector<TargetObjectLine> lines;
    YTextLong name(object.displayName);
    if (object.facility != 0)
        name.Append(" : ").Append(YorvuGameData::GetFacilityName(object.facility).c_str());
    Add(lines, name);
    if (!object.ownerName.IsEmpty()) {
        YTextLong owner("Property of ");
        owner.Append(object.ownerName.c_str());
        // The permission text must go in before the quality, since both build up the same line.
        if (object.kind != FireKind)
            YorvuGameData::DescribePermissions(object.groupIds[0], object.groupIds[1], owner,
                                               object.groupNames[0].c_str(), object.groupNames[1].c_str());
        if (object.kind == BuildingKind) {
            owner.Append(" (Quality ");
            owner.AppendFloat2(object.quality);
            owner.Append(")");
        }
        Add(lines, owner);
    }
    switch (object.facility) {
    case 1: {
        YTextLong text("Commissary : Reduces food decay by ");
        // Half the quality is the percentage: a quality of 80 gives 40.
        text.AppendFloat2(object.quality * 0.5f);
        text.Append("%");
        Add(lines, text);
        break;
    }
    case 2: Add(lines, YTextLong("Trading Post : Allows trade with tribes beyond the mist.")); break;
    case 3: Add(lines, YTextLong("Infirmary : Provides a location for reviving survivors.")); break;
    case 4: Add(lines, YTextLong("Welcome Station : Provides an entrance point for new survivors.")); break;
    default: break;
    }
    // The test against 0 keeps an unowned object from matching a playerId of 0.
    if (object.ownerId != 0 && object.ownerId == playerId &&
        (object.kind == BuildingKind || object.kind == SiteKind)) {
        // The conversion works on a local copy, so the object keeps its own coordinates.
        YPosition inZone = object;
        WorldSectorToZone(inZone);
        YTextLong where("X: ");
        where.AppendFloat2(inZone.x).Append("   Z: ");
        where.AppendFloat2(inZone.z).Append("   Height: ");
        where.AppendFloat2(inZone.y);
        Add(lines, where);
        if (object.kind == SiteKind) {
            if (object.placementState == 1)
                Add(lines, YTextLong("Position Pending"), PendingColour);
            else if (object.placementState == 0)
                Add(lines, YTextLong("Position Invalid"), InvalidColour);
            else
                Add(lines, YTextLong("Position Valid"), ValidColour);
        }
    }
    const int32_t count = object.itemValues[1];
    const int32_t capacity = object.itemValues[2];
    // The kind is tested before subKind, so a kind-16 object or a fire never reaches the container
    // branch, even with subKind 4.
    if (object.kind == UseStatusKind) {
        if (object.ownerName.IsEmpty()) {
            Add(lines, YTextLong("Abandoned"));
        } else {
            YTextLong status;
            // The larger bound has to come first, or 500 days would already match Inactive. At 17
            // days or fewer there is no prefix.
            if (object.timeValue > DesertedDays)
                status.Append("Deserted : ");
            else if (object.timeValue > InactiveDays)
                status.Append("Inactive : ");
            status.Append("Last used ").AppendInt(object.timeValue).Append(" days ago : ");
            status.Append(object.safe != 0 ? "Safe" : "Unsafe");
            Add(lines, status);
        }
    } else if (object.kind == FireKind) {
        YTextLong fuel("Fuel: ");
        fuel.AppendInt(count).Append(" / ").AppendInt(capacity);
        // For a burning fire timeValue counts hours; the use status above reads the same field as
        // days.
        if (object.placementState == FireBurning)
            fuel.Append(" ").AppendInt(object.timeValue).Append(" Hours Left");
        else if (object.placementState == FireReady)
            fuel.Append(" Ready To Light");
        else
            fuel.Append(" Depleted");
        Add(lines, fuel);
    } else if (object.subKind == ContainerFlag) {
        YTextLong contents;
        // The label is shown only with something inside; a count of 0 and a capacity of 20 gives
        // "Empty: 0/20".
        if (count != 0)
            contents.Append(object.label.c_str()).Append(": ");
        else
            contents.Append("Empty: ");
        contents.AppendInt(count).Append("/").AppendInt(capacity);
        YTextShort word;
        if (data.GetConditionWord(object.fillRatio, word) && !word.IsEmpty())
            contents.Append(" ").Append(word.c_str());
        Add(lines, contents);
    }
    return lines;
}
