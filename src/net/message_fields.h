// Field reads of a server message whose length the dispatcher has checked:
// each read starts at an offset of the whole message (header included); a
// read past the end gives 0 and a text field is cut at the message's end.
#pragma once

#include "core/byte_reader.h"
#include "core/text.h"
#include "data/packed_text.h"
#include "world/position.h"

#include <cstddef>
#include <cstdint>

class YMessageFields {
public:
    YMessageFields(const uint8_t* message, uint32_t size) : m_message(message), m_size(size) {}

    int32_t I(size_t at) const { return At(at).I32(); }
    uint32_t U(size_t at) const { return At(at).U32(); }
    float F(size_t at) const { return At(at).F32(); }
    uint8_t B(size_t at) const { return At(at).U8(); }
    uint16_t H(size_t at) const { return At(at).U16(); }
    YPosition Position(size_t at) const
    {
        ByteReader reader = At(at);
        YPosition position;
        ReadPosition(reader, position);
        return position;
    }
    YTextShort Short(size_t at, size_t field) const
    {
        YTextShort text;
        At(at).Text(text, Field(at, field));
        return text;
    }
    YTextLong Long(size_t at, size_t field) const
    {
        YTextLong text;
        At(at).Text(text, Field(at, field));
        return text;
    }
    // The bytes from at on; null past the end.
    const uint8_t* Data(size_t at) const { return at <= m_size ? m_message + at : nullptr; }
    // Bytes left from at on.
    uint32_t Left(size_t at) const { return at < m_size ? static_cast<uint32_t>(m_size - at) : 0; }
    uint32_t Size() const { return m_size; }

private:
    ByteReader At(size_t at) const
    {
        ByteReader reader(m_message, m_size);
        reader.Seek(at);
        return reader;
    }
    size_t Field(size_t at, size_t field) const
    {
        const size_t left = at < m_size ? m_size - at : 0;
        return field < left ? field : left;
    }

    const uint8_t* m_message;
    uint32_t m_size;
};
