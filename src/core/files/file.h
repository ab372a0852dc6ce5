// A disk file over the C runtime's descriptor calls: a reader for loaders and
// the writer of the log, the options and the key bindings.
#pragma once

#include <cstdint>

#include "core/files/file_reader.h"
#include "core/text.h"

class YFile : public YFileReader {
public:
    // Open modes. Write modes create or truncate. Text mode translates line
    // ends where the C runtime does (Windows); elsewhere it equals binary.
    static constexpr int32_t ReadBinary = 0;
    static constexpr int32_t WriteBinary = 1;
    static constexpr int32_t ReadText = 2;
    static constexpr int32_t WriteText = 3;

    // Opens at once, shared for reading and writing by others. A failed open
    // leaves the object usable with every operation failing.
    YFile(const char* name, int32_t mode);
    ~YFile() override;

    const char* GetName() const override { return m_name.c_str(); }
    bool IsOpen() const override { return m_descriptor != -1; }
    bool Read(void* buffer, int32_t count) override;
    bool Seek(int32_t offset, int32_t origin) override;
    bool Skip(int32_t count) override;
    int32_t Tell() override;

    // Write modes only; true when some bytes were written.
    bool Write(const void* buffer, int32_t count);
    // WriteText only: the text (cut at 1023 characters) and a line break.
    bool WriteLine(const char* text);

private:
    YTextLong m_name;
    int32_t m_descriptor = -1;
    int32_t m_mode = ReadBinary;
};
