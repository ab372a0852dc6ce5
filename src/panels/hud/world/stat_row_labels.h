// The two labels of a stats window row: the first shows the stat's second
// value, in the higher or lower colour against its first value; the second
// shows the first value. Both print the value with two decimals. A null
// label is skipped.
#pragma once

class DXLabel;
struct YStatRecord;

void FillStatRowLabels(const YStatRecord& stat, DXLabel* both, DXLabel* first);
