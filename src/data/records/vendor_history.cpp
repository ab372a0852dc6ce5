/*
 * Takes one completed sale from its packed wire form to the entry the history list shows. The
 * byte-reading Assign parses and checks a message, then hands it to the copying Assign;
 * SetFromMessage splits the packed text area into two separate texts. The two length bytes steer
 * all of this, so they are set before any text is handled.
 */
#include "data/records/vendor_history.h"

#include "core/byte_reader.h"
#include "data/packed_text.h"

#include <cstring>

VendorHistoryMessage::VendorHistoryMessage()
{
    std::memset(values, 0, sizeof(values));
    text1Length = 0;
    text2Length = 0;
    std::memset(texts, 0, sizeof(texts));
}

void VendorHistoryMessage::Assign(const VendorHistoryMessage& source)
{
    if (&source == this) {
        return;
    }
    std::memcpy(values, source.values, sizeof(values));
    text1Length = source.text1Length;
    text2Length = source.text2Length;
    const uint8_t lengths[2] = {text1Length, text2Length};
    std::memcpy(texts, source.texts, PackedTextCount(lengths, 2, TextAreaSize));
}

bool VendorHistoryMessage::Assign(const void* source, size_t size)
{
    ByteReader reader(source, size);
    VendorHistoryMessage read;
    for (int32_t& v : read.values) {
        v = reader.I32();
    }
    read.text1Length = reader.U8();
    read.text2Length = reader.U8();
    const uint8_t lengths[2] = {read.text1Length, read.text2Length};
    // The needed size varies with the lengths: 10 and 5 require 34 + 15 = 49 bytes, not the full
    // 162.
    reader.Bytes(read.texts, PackedTextCount(lengths, 2, TextAreaSize));
    if (!reader.Ok()) {
        *this = VendorHistoryMessage();
        return false;
    }
    Assign(read);
    return true;
}

VendorHistoryEntry::VendorHistoryEntry()
{
    std::memset(values, 0, sizeof(values));
    std::memset(zero, 0, sizeof(zero));
    std::memset(text1, 0, sizeof(text1));
    std::memset(text2, 0, sizeof(text2));
}

void VendorHistoryEntry::SetFromMessage(const VendorHistoryMessage& message)
{
    std::memcpy(values, message.values, sizeof(values));
    PackedTextReader texts(message.texts, VendorHistoryMessage::TextAreaSize);
    // Text 1 must be taken first, because text 2 starts where it ends: with lengths 10 and 5, at
    // byte 10.
    texts.Append(text1, message.text1Length);
    texts.Append(text2, message.text2Length);
}
