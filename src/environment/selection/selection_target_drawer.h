// Draws a glow holder's target for its glow pass: the scene's character
// and object drawing with every effect's current technique.
#pragma once

class YorvuCreature;
class YObject;

class SelectionTargetDrawer {
public:
    virtual ~SelectionTargetDrawer() = default;
    virtual void DrawCharacter(YorvuCreature& creature) = 0;
    virtual void DrawObject(YObject& object) = 0;
};
