/*
 * Builds complete server messages from plain field values. Each function appends its payload in
 * wire order to a ByteWriter and hands it to BuildMessage, which adds the 12-byte header, so a
 * payload offset is 12 less than the message offset. Item messages embed the output of
 * WriteItemMessage behind a short prefix, and the two character records are padded with zeros to a
 * fixed total length.
 */
#include "protocol/server_messages.h"

#include "core/byte_writer.h"

#include <algorithm>

namespace {

constexpr uint32_t CharacterMessageLength = 188;
constexpr uint32_t PlayerRecordLength = 4524;
constexpr int32_t SkillCount = 250;

// Texts of up to fieldSize - 1 characters, zero-terminated and padded.
void TerminatedText(ByteWriter& w, const std::string& text, size_t fieldSize)
{
    // One byte is kept for the terminator: 20 characters in a field of 20 are cut to 19 and a
    // zero. The field size must be at least 1, or the subtraction wraps.
    const size_t length = std::min(text.size(), fieldSize - 1);
    w.Bytes(text.data(), length).Zeros(fieldSize - length);
}

// Appends to the caller's writer. Adding the header size in the test, rather than subtracting it
// from the total, keeps the unsigned arithmetic from wrapping; a payload that is already long
// enough is left as it is.
MessageBytes Padded(uint16_t id, ByteWriter& w, uint32_t totalLength)
{
    if (w.Size() + MessageHeaderSize < totalLength)
        w.Zeros(totalLength - MessageHeaderSize - w.Size());
    return BuildMessage(id, w);
}

}  // namespace

MessageBytes Ping(uint32_t value) { return BuildMessage(1, ByteWriter().U32(value)); }

// The 84 zeros put the result at +96 of the message, the access byte at +97 and the value at +100.
MessageBytes LoginReply(uint8_t result, uint8_t access, uint32_t value)
{
    return BuildMessage(5, ByteWriter().Zeros(84).U8(result).U8(access).Zeros(2).U32(value));
}

MessageBytes CharacterMessage(uint16_t id, const CharacterFields& c)
{
    ByteWriter w;
    w.U32(c.id);
    // This field needs no terminator, so a name of 16 characters fills it, while the player record
    // cuts its name at 19.
    WriteField(w, c.name, 16);
    w.I32(c.age).I32(c.birthDay).I32(c.birthMonth).U32(0);
    for (int k = 0; k < 4; ++k)
        w.I32(c.appearance[k]);
    // Holds the place of appearance value 4, so value 5 lands at +68.
    w.U32(0);
    for (int k = 5; k < 12; ++k)
        w.I32(c.appearance[k]);
    // After value 11 come one zero and then values 16 and 17; values 12 to 15 are not sent.
    w.U32(0).I32(c.appearance[16]).I32(c.appearance[17]);
    for (int32_t stat : c.stats)
        w.I32(stat);
    return Padded(id, w, CharacterMessageLength);
}

MessageBytes EnterWorldMessage(uint32_t playerId, const YPosition& position, uint64_t realTime)
{
    ByteWriter w;
    w.U32(playerId);
    WritePosition(w, position);
    // The 64-bit time travels as two words, low half first: 0x100000002 is sent as 2, then 1.
    w.U32(0).U32(static_cast<uint32_t>(realTime)).U32(static_cast<uint32_t>(realTime >> 32));
    return BuildMessage(29, w);
}

// The layout is positional, so the +offsets noted below hold only while every earlier field keeps
// its size. The last named field ends at +4508, and Padded adds 16 zero bytes to reach 4524.
MessageBytes PlayerRecordMessage(const PlayerRecordFields& p)
{
    const CharacterFields& c = p.character;
    // Appearance values by their place from +48.
    constexpr int AppearanceOrder[12] = {0, 1, 2, -1, 6, 5, 7, 8, 9, 3, 11, 16};
    // Value 5 moves to the end. Each stat takes 8 bytes, the value and then a constant 100, so the
    // eight pairs fill +100 to +164.
    constexpr int StatOrder[8] = {0, 1, 2, 3, 4, 6, 7, 5};
    ByteWriter w;
    w.U32(c.id);
    TerminatedText(w, c.name, 20);
    w.I32(c.birthDay).I32(c.birthMonth).U32(0);
    for (int index : AppearanceOrder)
        w.I32(index < 0 ? 0 : c.appearance[index]);
    w.I32(c.appearance[17]);
    for (int k : StatOrder)
        w.F32(static_cast<float>(c.stats[k])).F32(100.0f);
    w.Zeros(4).I32(0);  // +164 unused, +165 mode byte; +168 group id
    float values[SkillCount] = {};
    int32_t levels[SkillCount] = {};
    for (const PlayerRecordFields::Skill& skill : p.skills) {
        // The skill list is sparse but the record is dense, so the index picks the place: skill 3
        // has its value at +184 and its level at +3436. Indices outside 0 to 249 are skipped,
        // missing skills stay zero, and for a repeated index the last entry wins.
        if (skill.index >= 0 && skill.index < SkillCount) {
            values[skill.index] = skill.value;
            levels[skill.index] = skill.level;
        }
    }
    for (float value : values)
        w.F32(value);
    w.Zeros(252);             // +1172 lock states, then two unused bytes
    w.Zeros(4 * SkillCount);  // +1424 recent uses
    w.Zeros(4 * SkillCount);  // +2424 total uses
    for (int32_t level : levels)
        w.I32(level);
    for (int32_t item : p.toolSlotItems)
        w.I32(item);
    w.Zeros(20);  // +4444 the tool slots' values
    WritePosition(w, p.position);
    w.F32(p.scale).F32(p.halfExtents[0]).F32(p.halfExtents[1]).F32(p.halfExtents[2]);
    return Padded(16, w, PlayerRecordLength);
}

MessageBytes ZoneLoadNotice(uint32_t zone, const std::vector<std::string>& texts)
{
    ByteWriter w;
    w.U32(zone);
    // Eight fields are written whatever the list holds: missing texts become empty fields and
    // texts past the eighth are ignored.
    for (size_t k = 0; k < 8; ++k)
        TerminatedText(w, k < texts.size() ? texts[k] : std::string(), 64);
    return BuildMessage(32, w);
}

MessageBytes TreeBatchMessage(int32_t sector, const std::vector<TreeFields>& trees)
{
    ByteWriter w;
    // The count includes the all-zero record appended after the loop, so two trees are announced
    // as three records. The cast keeps the low 16 bits, which limits a batch to 65534 trees.
    w.U16(static_cast<uint16_t>(trees.size() + 1)).U16(0).I32(sector);
    for (const TreeFields& t : trees)
        w.U32(t.id).U32(0).U16(t.cellX).U16(t.cellZ).U8(t.species).Zeros(3).F32(t.rotation).F32(t.scale);
    // Must have the same 24-byte shape as a tree record above; a field added there is needed here
    // too.
    w.U32(0).U32(0).U16(0).U16(0).U8(0).Zeros(3).F32(0.0f).F32(0.0f);
    return BuildMessage(40, w);
}

MessageBytes EnvironmentMessage(const EnvironmentFields& e)
{
    ByteWriter w;
    w.U32(0).U32(static_cast<uint32_t>(e.realTime)).U32(static_cast<uint32_t>(e.realTime >> 32)).U32(0);
    w.F32(e.clouds[0]).F32(e.clouds[1]).F32(e.wind[0]).F32(e.wind[1]).F32(e.snow[0]).F32(e.snow[1]);
    w.U8(e.precipitation).U8(e.weatherFlag).Zeros(2);
    return BuildMessage(37, w);
}

// The pointers become std::string arguments, so none may be null. At most 31, 31 and 1023
// characters are kept.
MessageBytes ChatLineMessage(uint32_t chatType, const char* sender, const char* recipient, const char* text)
{
    ByteWriter w;
    w.U32(chatType);
    TerminatedText(w, sender, 32);
    TerminatedText(w, recipient, 32);
    TerminatedText(w, text, 1024);
    return BuildMessage(114, w);
}

// The zero word after the character id puts the item at +20; InventorySetMessage has no such word,
// so its item starts at +16.
MessageBytes InventoryAddMessage(uint32_t characterId, const ItemFixture& item)
{
    ByteWriter w;
    w.U32(characterId).U32(0);
    const RecordBytes bytes = WriteItemMessage(item);
    w.Bytes(bytes.data(), bytes.size());
    return BuildMessage(119, w);
}

MessageBytes InventorySetMessage(uint32_t characterId, const ItemFixture& item)
{
    ByteWriter w;
    w.U32(characterId);
    const RecordBytes bytes = WriteItemMessage(item);
    w.Bytes(bytes.data(), bytes.size());
    return BuildMessage(123, w);
}

// The wire order differs from the parameter order: the item id comes first and the character id
// third, after a zero word.
MessageBytes InventoryRemoveMessage(uint32_t characterId, int32_t itemId, int32_t slot)
{
    return BuildMessage(120, ByteWriter().I32(itemId).U32(0).U32(characterId).I32(slot));
}

MessageBytes ToolBeltMessage(int32_t itemId, int32_t classId, int32_t place)
{
    return BuildMessage(118, ByteWriter().I32(itemId).I32(classId).I32(place));
}

MessageBytes ContainerAddMessage(int32_t containerId, int32_t slot, const ItemFixture& item)
{
    ByteWriter w;
    w.I32(containerId).I32(slot);
    const RecordBytes bytes = WriteItemMessage(item);
    w.Bytes(bytes.data(), bytes.size());
    return BuildMessage(124, w);
}

MessageBytes ContainerRemoveMessage(int32_t itemId) { return BuildMessage(125, ByteWriter().I32(itemId)); }

MessageBytes StartActionMessage(uint32_t characterId, int32_t action, int32_t useCode, float value)
{
    return BuildMessage(112, ByteWriter().U32(characterId).I32(action).I32(useCode).F32(value));
}

MessageBytes InterruptActionMessage(uint32_t characterId, int32_t code)
{
    return BuildMessage(113, ByteWriter().U32(characterId).I32(code));
}

// The position and 36 bytes of constants come before the item, which therefore starts at +76.
MessageBytes ObjectUpdateMessage(const YPosition& place, const ItemFixture& item)
{
    ByteWriter w;
    WritePosition(w, place);
    w.F32(1.0f).Zeros(8).I32(0).I32(0).U32(0).F32(0.0f).F32(0.0f).I32(0);
    const RecordBytes bytes = WriteItemMessage(item);
    w.Bytes(bytes.data(), bytes.size());
    return BuildMessage(49, w);
}

MessageBytes SocialListMessage(const SocialListFields& change)
{
    ByteWriter w;
    w.U32(change.characterId).U32(change.kind).I32(change.classId).I32(change.days);
    w.Text(change.name.c_str(), 16).Text(change.secondName.c_str(), 16);
    w.U32(change.rankId).U32(change.rankPower);
    w.U8(change.leader).U8(change.add).U8(change.clear).U8(change.online);
    return BuildMessage(62, w);
}

MessageBytes PartyMemberValuesMessage(uint32_t characterId, uint32_t healthMaximum, uint32_t health,
                                      uint32_t energyMaximum, uint32_t energy)
{
    return BuildMessage(63, ByteWriter().U32(characterId).U32(healthMaximum).U32(health).U32(energyMaximum).U32(energy));
}

MessageBytes EntityLabelOpenMessage(uint32_t entityId) { return BuildMessage(213, ByteWriter().U32(entityId)); }

MessageBytes UseOptionsMessage(const UseOptionsFields& o)
{
    constexpr size_t slots = 10;
    ByteWriter w;
    w.I32(o.targetId).I32(o.secondId).I32(o.kind).I32(0).I32(0);
    WritePosition(w, o.position);
    const size_t shown = std::min(o.codes.size(), slots);
    // Without an override the count is the number of codes that fit: twelve codes give 10. A count
    // of 0 or more is sent unchanged, even if it disagrees with the codes written.
    w.I32(o.count >= 0 ? o.count : static_cast<int32_t>(shown));
    // All ten slots are written, unused ones as 0, so the message keeps its length for any number
    // of codes.
    for (size_t i = 0; i < slots; ++i)
        w.I32(i < shown ? o.codes[i] : 0);
    w.Zeros(4);
    return BuildMessage(144, w);
}

// Everything but the id is constant. The payload takes 136 bytes: the id, ten floats, a 16-bit
// value, an empty 64-byte text and 26 zeros.
MessageBytes CreatureStatusMessage(uint32_t id)
{
    ByteWriter w;
    w.U32(id).F32(100.0f).F32(80.0f).F32(100.0f).F32(60.0f).F32(100.0f).F32(100.0f).F32(100.0f).F32(100.0f);
    w.F32(5.0f).F32(1.0f).U16(3).Text("", 64).Zeros(26);
    return BuildMessage(56, w);
}
