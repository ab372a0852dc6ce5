/*
 * Accepts each message unless the client is reloading, when only id 1 still passes.
 */
#include "net/socket.h"

#include "core/byte_reader.h"
#include "core/client_state.h"

bool YorvuSocket::DispatchMessage(const uint8_t* message, uint32_t size)
{
    ByteReader reader(message, size);
    const uint16_t id = reader.U16();
    return !(m_host.ClientState().reloading.load() && id != 1);
}
