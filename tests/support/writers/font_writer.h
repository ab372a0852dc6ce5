// The writers live with our tools, shared by the tests and the sample world.
#pragma once

#include "formats/font_writer.h"
