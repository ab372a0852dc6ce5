/*
 * Copies a stat's numbers and the display switches into the two labels of its row; it builds no
 * text itself.
 */
#include "panels/hud/world/stat_row_labels.h"

#include "entities/player.h"
#include "ui/widgets/label.h"

void FillStatRowLabels(const YStatRecord& stat, DXLabel* both, DXLabel* first)
{
    if (both != nullptr) {
        both->value = stat.maximum;
        both->referenceValue = stat.current;
        both->showValue = 1;
        both->compareValue = 1;
    }
    if (first != nullptr) {
        first->value = stat.current;
        first->showValue = 1;
    }
}
