/*
 * Turns an item record into rows of text and colour and writes such rows into a text list. Small
 * helpers each return one piece of text, empty when the item has nothing to say there, and
 * AddBodyRows appends the part both row builders share. The builders differ in how they place the
 * second text and the owner, and in the damage row. Rows are gathered in a vector first, so no
 * list changes until WriteDetailRows. CopyItemDetails stands apart and refreshes a stored record,
 * from which later rows are then built.
 */
#include "panels/hud/items/item_details.h"

#include "core/math/numeric.h"
#include "data/game_data.h"
#include "ui/widgets/text_list.h"

#include <cstring>

namespace {

constexpr int32_t PlainNameColour = 22;
constexpr int32_t FirstDamageType = 20;
constexpr int32_t LastDamageType = 33;

void Add(std::vector<ItemDetailRow>& rows, const char* text, int32_t colour = 0)
{
    ItemDetailRow row;
    row.text = text;
    row.colour = colour;
    rows.push_back(row);
}

// The name and the gender restriction's words, cut at 63 characters.
YTextShort NameText(const ItemRecord& item)
{
    YTextShort name(item.name);
    const int32_t restriction = ItemGenderRestriction(item);
    YTextShort restricted;
    // The words go into a text of their own, so a failed lookup leaves the plain name.
    if (restriction != 0 && YorvuGameData::GetGenderRestrictionText(restriction, restricted))
        name.Append(restricted.c_str());
    return name;
}

YTextLong SecondText(const ItemRecord& item)
{
    // Both conditions count: a text may be present but switched off by the item's flag.
    if (ItemShowsSecondText(item) && item.text2[0] != '\0')
        return YTextLong(item.text2);
    return YTextLong();
}

// Without an owner name the result is empty and the permissions are not described either.
YTextLong OwnerText(const ItemRecord& item)
{
    if (item.ownerName[0] == '\0')
        return YTextLong();
    YTextLong owner("Property of ");
    owner.Append(item.ownerName);
    YorvuGameData::DescribePermissions(ItemPermissionCode(item), ItemLockCode(item), owner, item.permName1,
                                       item.permName2);
    return owner;
}

// Quality, durability, description and contents rows.
void AddBodyRows(const ItemRecord& item, std::vector<ItemDetailRow>& rows)
{
    const YorvuGameData& data = GameData();
    const int32_t quality = ItemQuality(item);
    // Quality 0 means no row. Otherwise the word is followed by the number, as in "word (75)".
    if (quality != 0) {
        YTextShort word;
        data.GetQualityText(static_cast<uint32_t>(quality), word);
        YTextLong row(word.c_str());
        row.Append(" (").AppendInt(quality).Append(")");
        Add(rows, row);
    }
    if (ItemShowsDurability(item)) {
        const int32_t durability = ItemDurability(item);
        const int32_t maximum = ItemMaximumDurability(item);
        YTextShort word;
        // This word depends on the maximum alone, whereas the condition row below weighs the
        // current value against it. Each row is left out on its own when its lookup fails or gives
        // no text.
        if (data.GetDurabilityText(static_cast<uint32_t>(maximum), word) && !word.IsEmpty())
            Add(rows, word.c_str());
        YTextShort condition;
        if (data.GetConditionText(static_cast<float>(durability), static_cast<float>(maximum), condition) &&
            !condition.IsEmpty()) {
            YTextLong row(condition.c_str());
            row.Append(" (").AppendInt(durability).Append(" / ").AppendInt(maximum).Append(")");
            Add(rows, row);
        }
    }
    if (item.description[0] != '\0') {
        // One row per line; the text after the last break too. The record
        // holds at most 1023 characters, so no line is longer than a row.
        const char* line = item.description;
        // The length is bounded by the array size, so the scan stays inside the record even if no
        // terminator is found.
        const char* end = line + strnlen(item.description, sizeof item.description);
        // Splits at each line break and ends after the piece that has none. "A\nB" gives the rows
        // A and B; "A\n" gives A and an empty row, because the search over the zero characters
        // left finds nothing.
        while (true) {
            const char* brk = static_cast<const char*>(std::memchr(line, '\n', static_cast<size_t>(end - line)));
            const char* stop = brk != nullptr ? brk : end;
            char buffer[YTextLong::Capacity];
            const size_t length = static_cast<size_t>(stop - line);
            std::memcpy(buffer, line, length);
            // The piece is copied out because the record is const and its line breaks cannot be
            // overwritten with terminators.
            buffer[length] = '\0';
            Add(rows, buffer);
            if (brk == nullptr)
                break;
            line = brk + 1;
        }
    }
    const int32_t capacity = item.GetCapacity();
    // A capacity of 0 gives no contents row. With capacity 10, a count of 3 reads "name: 3 / 10"
    // and a count of 0 reads "Empty: 0 / 10".
    if (capacity != 0) {
        const int32_t count = ItemContentsCount(item);
        YTextLong row;
        if (count != 0)
            row.Append(ItemContentsName(item)).Append(": ");
        else
            row.Append("Empty: ");
        row.AppendInt(count).Append(" / ").AppendInt(capacity);
        Add(rows, row);
    }
}

} // namespace

int32_t ItemNameColour(const ItemRecord& item)
{
    if (item.GetGradeCode() != 0)
        return GradeColourIndex(item.GetGradeCode());
    if (item.GetQualityFraction() > 0.0f)
        return QualityColourIndex(item.GetQualityFraction());
    return PlainNameColour;
}

// Each figure builds on the one before. Base 10, quality 100 and durability 50 of 100 give q = 1,
// quality damage 1.5 * 10 = 15 and durability damage 0.75 * 15 = 11.25. At durability 0 half the
// quality damage remains.
ItemDamage ItemDamageFigures(const ItemRecord& item)
{
    ItemDamage damage;
    damage.base = ItemBaseDamage(item);
    const float q = static_cast<float>(ItemQuality(item)) / 100.0f;
    damage.quality = (q * q * 0.5f + 1.0f) * damage.base;
    const int32_t maximum = ItemMaximumDurability(item);
    // Guards the division. The casts below keep it from being an integer division, which would
    // turn 50 of 100 into 0.
    if (maximum > 0) {
        const float wear = static_cast<float>(ItemDurability(item)) / static_cast<float>(maximum);
        damage.durability = (0.5f * wear + 0.5f) * damage.quality;
    } else {
        damage.durability = damage.quality;
    }
    return damage;
}

std::vector<ItemDetailRow> ItemToolTipRows(const ItemRecord& item)
{
    std::vector<ItemDetailRow> rows;
    Add(rows, NameText(item).c_str(), ItemNameColour(item));
    YTextLong second = SecondText(item);
    const YTextLong owner = OwnerText(item);
    // The separator is added only between two present texts, so a lone second text or owner stands
    // without a slash.
    if (!second.IsEmpty() && !owner.IsEmpty())
        second.Append(" / ");
    second.Append(owner);
    if (!second.IsEmpty())
        Add(rows, second);
    AddBodyRows(item, rows);
    const int32_t type = ItemHandSlotType(item);
    // Both bounds are included. The type is read from the same record field that the slot rules
    // use as the wear location.
    if (type >= FirstDamageType && type <= LastDamageType) {
        const ItemDamage damage = ItemDamageFigures(item);
        YTextLong row("Damage: Base: ");
        row.AppendFloat2(damage.base).Append(" Quality: ").AppendFloat2(damage.quality);
        row.Append(" Durablity: ").AppendFloat2(damage.durability);
        Add(rows, row);
    }
    return rows;
}

std::vector<ItemDetailRow> ItemDetailRows(const ItemRecord& item)
{
    std::vector<ItemDetailRow> rows;
    Add(rows, NameText(item).c_str());
    const YTextLong second = SecondText(item);
    if (!second.IsEmpty())
        Add(rows, second);
    const YTextLong owner = OwnerText(item);
    if (!owner.IsEmpty())
        Add(rows, owner);
    AddBodyRows(item, rows);
    return rows;
}

void WriteDetailRows(const std::vector<ItemDetailRow>& rows, DXTextList& list)
{
    // Clearing comes first so that old lines do not remain above the new ones; an empty vector
    // leaves an empty list.
    list.Clear();
    for (const ItemDetailRow& row : rows)
        list.AddLine(row.text.c_str(), row.colour, 0, 0, 0);
}

void WriteItemDetails(const ItemRecord& item, DXTextList& list) { WriteDetailRows(ItemDetailRows(item), list); }

// Copies only the fields named here, so everything else in the target, such as its id and
// location, stays. The text arrays are copied whole, which leaves nothing of a longer old text
// behind.
void CopyItemDetails(const ItemRecord& from, ItemRecord& to)
{
    std::memcpy(to.name, from.name, sizeof to.name);
    std::memcpy(to.text2, from.text2, sizeof to.text2);
    std::memcpy(to.ownerName, from.ownerName, sizeof to.ownerName);
    std::memcpy(to.description, from.description, sizeof to.description);
    // The switch for the second text travels with text2, since SecondText ignores the text while
    // it is 0. Next come quality, durability and its maximum, then the flag that decides whether
    // durability is shown.
    to.values6[2] = from.values6[2];
    to.value4 = from.value4;
    to.values3[1] = from.values3[1];
    to.values3[2] = from.values3[2];
    to.flags[0] = from.flags[0];
    // Contents count, the two fill values (the second is the capacity).
    to.values2[0] = from.values2[0];
    to.values2[1] = from.values2[1];
    to.values2[2] = from.values2[2];
    to.values3[0] = from.values3[0];
}
