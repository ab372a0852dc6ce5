// The chat console's opacity slider: the handle's place on its track and
// the opacity it stands for.
#pragma once

// 1 with the handle at the track start, 0 at its end; 1 for an empty track.
float ChatOpacityOfHandle(float handleTop, float trackStart, float trackEnd);
// The handle's top for an opacity (the inverse).
float ChatHandleOfOpacity(float opacity, float trackStart, float trackEnd);
