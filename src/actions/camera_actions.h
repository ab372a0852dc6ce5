// The camera commands of the command table (73-93): the camera and
// free-camera modes, the free camera's moves, and the camera's distance,
// field of view, speeds and depth of field. Not built yet: each Run is the
// base's.
#pragma once

#include "actions/engine_command.h"

// 73, 74: the next camera mode and the next free-camera mode.
class YorvuAction_SwitchCameraMode : public YEngineCommand<YFilteredAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

class YorvuAction_SwitchFreeCameraMode : public YEngineCommand<YFilteredAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

// 75-82: the free camera's held moves.
class YorvuAction_Camera_Move_Up : public YEngineCommand<YAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

class YorvuAction_Camera_Move_Down : public YEngineCommand<YAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

class YorvuAction_Camera_Rotate_Left : public YEngineCommand<YAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

class YorvuAction_Camera_Rotate_Right : public YEngineCommand<YAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

class YorvuAction_Camera_Tilt_Left : public YEngineCommand<YAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

class YorvuAction_Camera_Tilt_Right : public YEngineCommand<YAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

class YorvuAction_Camera_Orbit_Left : public YEngineCommand<YAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

class YorvuAction_Camera_Orbit_Right : public YEngineCommand<YAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

// 83-92: held adjustments, each with its repeat filter.
class YorvuAction_Camera_Zoom_In : public YEngineCommand<YFilteredAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

class YorvuAction_Camera_Zoom_Out : public YEngineCommand<YFilteredAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

class YorvuAction_Camera_Angle_In : public YEngineCommand<YFilteredAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

class YorvuAction_Camera_Angle_Out : public YEngineCommand<YFilteredAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

class YorvuAction_Camera_Speed_Increase : public YEngineCommand<YFilteredAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

class YorvuAction_Camera_Speed_Decrease : public YEngineCommand<YFilteredAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

class YorvuAction_Camera_SpeedRot_Increase : public YEngineCommand<YFilteredAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

class YorvuAction_Camera_SpeedRot_Decrease : public YEngineCommand<YFilteredAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

class YorvuAction_Camera_DOF_Inc : public YEngineCommand<YFilteredAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

class YorvuAction_Camera_DOF_Dec : public YEngineCommand<YFilteredAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};

// 93: the camera back to its defaults.
class YorvuAction_Camera_Home : public YEngineCommand<YAction>, public CommandNotBuilt {
public:
    using YEngineCommand::YEngineCommand;
};
