// Command objects behind keys, mouse buttons and panel buttons.
#pragma once

// Inline, so the pieces that run actions build without the actions code.
class YAction {
public:
    virtual ~YAction() = default;
    virtual bool Run() { return true; }
};

// The picking action: what is under the cursor.
class YorvuAction_ObjectScan : public YAction {
public:
    bool Run() override;
};
