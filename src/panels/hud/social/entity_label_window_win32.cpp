// The entity label window (9): message 213 opens it for an entity with an
// empty text field; "Apply Label" sends request 214, "Cancel" closes it.
#include "core/alert_list.h"
#include "core/engine.h"
#include "net/socket.h"
#include "panels/hud/hud_window_place.h"
#include "panels/hud/social/entity_label_actions.h"
#include "panels/hud/social/entity_label_request.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/text/text_input.h"
#include "ui/widgets/button.h"
#include "ui/windows/panel.h"

namespace {

constexpr int32_t EntityLabelWindowId = 9;
constexpr int32_t LabelInputId = 35;
// Two fewer than the request's 32-byte field, so a typed label is never cut and zeros follow it.
constexpr int32_t LabelMaxLength = 30;
constexpr int32_t LabelAlertMs = 3000;

DXInterface* LabelUi(YorvuEngine& engine) { return engine.renderer != nullptr ? engine.renderer->ui : nullptr; }

} // namespace

bool YorvuAction_EntityLabel::Run() { return m_engine.SendEntityLabel(); }

bool YorvuAction_EntityLabelClose::Run() { return m_engine.CloseEntityLabelPanel(); }

bool YorvuEngine::BuildEntityLabelPanel()
{
    DXInterface* ui = LabelUi(*this);
    if (ui == nullptr)
        return false;
    const float s = InterfaceScale(*this);
    // Half the window's 256 is taken from the screen's middle, which centres it: a half width of
    // 400 at scale 1 gives 272 to 528.
    const float left = renderer->window.halfWidth - 128.0f * s;
    const float top = renderer->window.halfHeight - 128.0f * s;
    const DXRect rect = MakeRect(top, left, top + 256.0f * s, left + 256.0f * s);
    // The empty drag rectangle leaves no area by which the window could be moved.
    const int32_t w = ui->AddPanel("Entity_Label", "panel_label", rect, rect, MakeRect(0, 0, 0, 0),
                                   EntityLabelWindowId, false, 0, nullptr, false, true);
    if (w < 0)
        return false;
    ui->panels[static_cast<size_t>(w)]->open = 0;

    auto* input = new DXTextInput();
    // The field belongs to this method until AddTextInput accepts it. The || keeps a field whose
    // Init failed from being added, and either failure deletes it.
    if (!input->Init(ui->normalFont, left + 28.0f * s, top + 104.0f * s, 0.0f, 200.0f * s, LabelMaxLength, 1,
                     TextClassAny, true, false, false, true, LabelInputId, false) ||
        ui->AddTextInput(w, input) < 0) {
        delete input;
        return false;
    }
    // The window starts closed, so its field must not take the keys; OpenEntityLabelPanel gives it
    // the focus.
    input->focused = 0;

    // Both commands exist before either button is added, so the loop has to free those that find
    // no button.
    const struct {
        const char* caption;
        float x;
        YAction* command;
    } buttons[2] = {{"Cancel", 20.0f, new YorvuAction_EntityLabelClose(*this)},
                    {"Apply Label", 136.0f, new YorvuAction_EntityLabel(*this)}};
    bool added = true;
    for (const auto& b : buttons) {
        const DXRect at = MakeRect(top + 200.0f * s, left + b.x * s, top + 232.0f * s, left + (b.x + 100.0f) * s);
        // After one refusal no further button is tried, but the loop runs on to delete the
        // remaining commands. If "Cancel" fails, both are freed.
        if (!added || ui->AddTextButton(w, b.command, nullptr, "button_100", b.caption, at, at) < 0) {
            delete b.command;
            added = false;
        }
    }
    return added;
}

bool YorvuEngine::OpenEntityLabelPanel(int32_t entityId)
{
    DXInterface* ui = LabelUi(*this);
    DXPanel* window = ui != nullptr ? ui->FindPanel(EntityLabelWindowId) : nullptr;
    if (window == nullptr)
        return false;
    // Keeps the entity with the window, where SendEntityLabel reads it back; the next opening
    // overwrites it.
    window->boundKey = entityId;
    ui->OpenPanel(EntityLabelWindowId);
    ui->FocusTextInput(LabelInputId, true);
    return true;
}

// Sends the field's text for the bound entity and closes the window. An empty field raises an
// alert instead and leaves the window open for another try.
bool YorvuEngine::SendEntityLabel()
{
    DXInterface* ui = LabelUi(*this);
    const DXTextInput* input = ui != nullptr ? ui->FindTextInput(LabelInputId) : nullptr;
    if (input == nullptr)
        return false;
    if (input->text.IsEmpty()) {
        if (alertList != nullptr)
            alertList->ShowAlert("You must enter a label", LabelAlertMs, false);
        return false;
    }
    // The interface is known to exist, as the field was found through it.
    const DXPanel* window = ui->FindPanel(EntityLabelWindowId);
    if (window == nullptr)
        return false;
    const EntityLabelRequest request =
        MakeEntityLabelRequest(static_cast<uint32_t>(window->boundKey), input->text.c_str());
    // Without a connection nothing is sent, but the window still closes.
    if (socket != nullptr)
        socket->Send(&request);
    return CloseEntityLabelPanel();
}

// Serves "Cancel" and the end of a sent label alike. The focus is given up as well, so that later
// keys do not go to a field out of sight.
bool YorvuEngine::CloseEntityLabelPanel()
{
    DXInterface* ui = LabelUi(*this);
    DXPanel* window = ui != nullptr ? ui->FindPanel(EntityLabelWindowId) : nullptr;
    if (window == nullptr)
        return false;
    window->open = 0;
    window->active = 0;
    ui->UnfocusTextInput(LabelInputId, true);
    return true;
}
