/*
 * A page request is refused with false, whatever its number.
 */
#include "panels/character/char_creator.h"

bool CharCreator::ShowPage(int32_t) { return false; }
