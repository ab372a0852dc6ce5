// The engine's command table as data: one row per non-empty command number,
// with the class (its maker), the trigger, the two arguments and what the
// object's command-number field holds. CreateKeyActions builds the table
// from these rows.
#pragma once

#include <cstddef>
#include <cstdint>

class YAction;
class YorvuEngine;

struct CommandRow {
    int32_t number;
    YAction* (*make)(YorvuEngine& engine);
    int32_t trigger;
    int32_t argument1;
    int32_t argument2;
    // The object's command-number field: the number, or -1 (43, 62-72).
    int32_t numberField;
};

// The rows in ascending command number; count of them.
const CommandRow* CommandRows(size_t& count);
