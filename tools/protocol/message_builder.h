// Builders of protocol messages: records with their header filled
// in, the wire form a sender produces, its decoding, and bundles.
#pragma once

#include <cstdint>
#include <vector>

#include "core/byte_writer.h"

using MessageBytes = std::vector<uint8_t>;

// The 12-byte header (id, total length = 12 + payload size, packed length 0,
// unused fields zero) followed by the payload.
MessageBytes BuildMessage(uint16_t id, const MessageBytes& payload = {});
MessageBytes BuildMessage(uint16_t id, const ByteWriter& payload);

// The message's id and total length as its header gives them (0 when the
// header is short).
uint16_t MessageId(const MessageBytes& message);
uint32_t MessageTotalLength(const MessageBytes& message);

// The message packed as a sender packs it, cut to its wire length, not
// scrambled: how a part travels inside a bundle. Empty when the frame
// refuses the message.
MessageBytes PackedCopy(const MessageBytes& message);
// A copy scrambled from key index 0 (the scrambling key must be set).
MessageBytes Scrambled(MessageBytes bytes);
// Packed and scrambled: the bytes a sender puts on the stream.
MessageBytes WireBytes(const MessageBytes& message);
// The receiver's side of WireBytes for one whole message: unscramble the
// header from key index 0 and the rest from 12, check the header, unpack.
// The result is the record as its sender built it: the packed length it
// travelled with is cleared. False when the bytes are not exactly one valid
// message.
bool DecodeWire(const MessageBytes& wire, MessageBytes& message);

// A bundle (id 220): +12 u32 0, +16 u32 part count, from +20 each part in
// wire form (packed by the packing rule, not scrambled). Empty when a part
// cannot be framed.
MessageBytes BuildBundle(const std::vector<MessageBytes>& parts);
