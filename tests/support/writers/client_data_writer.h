// The least data a client run needs so that start-up reports nothing: the
// "Source" pack with every database, one row each.
#pragma once

#include <string>

// Writes folder/Data/Source.ysip. False when a file cannot be written.
bool WriteClientSourcePack(const std::string& folder);
