// Command objects behind keys, mouse buttons and panel buttons.
#pragma once

class YAction {
public:
    virtual ~YAction();
    virtual bool Run();
};

// The picking action: what is under the cursor.
class YorvuAction_ObjectScan : public YAction {
public:
    bool Run() override;
};
