#include "net/socket.h"

void YorvuSocket::PumpMessages() {}
