// A reader over a memory buffer, such as a resource a pack has loaded.
#pragma once

#include <cstdint>

#include "core/files/file_reader.h"
#include "core/text.h"

class YMemoryFile : public YFileReader {
public:
    // When owns is set the data must come from new uint8_t[] and is freed
    // with the object. A negative size counts as 0.
    YMemoryFile(const char* name, const uint8_t* data, int32_t size, bool owns);
    ~YMemoryFile() override;

    const char* GetName() const override { return m_name.c_str(); }
    bool IsOpen() const override { return m_start != nullptr; }
    // Copies count bytes, or what remains when fewer do, and advances; false
    // when there is no data, the position is at the end or count is negative.
    bool Read(void* buffer, int32_t count) override;
    // Origin 0: 0 .. size - 1; origin 1: any offset that keeps the position
    // within start .. end (end included); origin 2: -size .. 0 from the end.
    // Anything else gives false and leaves the position.
    bool Seek(int32_t offset, int32_t origin) override;
    bool Skip(int32_t count) override { return Seek(count, SeekFromCurrent); }
    int32_t Tell() override { return static_cast<int32_t>(m_position - m_start); }

    int32_t Size() const { return m_size; }

private:
    const uint8_t* m_start;
    const uint8_t* m_position;
    int32_t m_size;
    uint8_t m_owns;
    YTextLong m_name;
};

// Deletes the memory file and sets the owner's pointer to null.
void ResetMemoryFile(YMemoryFile*& file);
