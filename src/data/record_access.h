// One-line accessors that many windows share over the records of this
// folder.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

// An {id, value} pair; empty is {-1, 0}.
struct IdPair {
    int32_t id;
    int32_t value;
};

inline void InitEmptyIdPair(IdPair& pair)
{
    pair.id = -1;
    pair.value = 0;
}

// The 32-bit field at word index of a plain record (inventory, equipment,
// list and stock records); the record must be long enough at compile time.
template <int32_t Index, typename Value, typename Record>
Value GetRecordWord(const Record& record)
{
    static_assert(std::is_standard_layout<Record>::value, "a plain record");
    static_assert(sizeof(Value) == 4, "a 32-bit field");
    static_assert(Index >= 0 && sizeof(Record) >= (Index + 1) * 4u, "the record holds the field");
    Value value;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&record) + Index * 4, sizeof(value));
    return value;
}

// The record's first field, its id.
template <typename Record>
int32_t GetRecordId(const Record& record)
{
    return GetRecordWord<0, int32_t>(record);
}

// The float after the id (buff and attribute values).
template <typename Record>
float GetRecordFloat(const Record& record)
{
    return GetRecordWord<1, float>(record);
}

// The sixth 32-bit field (the class id of a town's second stock).
template <typename Record>
int32_t GetRecordInt5(const Record& record)
{
    return GetRecordWord<5, int32_t>(record);
}

// A window's target binding: the entity and three values, then the range.
struct PanelTarget {
    int32_t entityId = 0;
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
    float range = 0.0f;

    float GetRange() const { return range; }
    void Set(int32_t newEntityId, int32_t newA, int32_t newB, int32_t newC)
    {
        entityId = newEntityId;
        a = newA;
        b = newB;
        c = newC;
    }
};
