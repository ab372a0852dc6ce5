// The stack split window (112): its builder, opening beside the dragged
// slot, the arrows, Cancel and Ok, and the amount check while the player
// types. Main thread only.
#include "panels/hud/items/split_window.h"

#include "core/engine.h"
#include "panels/hud/hud_window_place.h"
#include "panels/hud/items/split_window_rules.h"
#include "panels/hud/split_amounts.h"
#include "render/renderer.h"
#include "ui/input/key_routing.h"
#include "ui/interface.h"
#include "ui/text/text_input.h"
#include "ui/widgets/button.h"
#include "ui/windows/panel.h"

namespace {

constexpr int32_t SplitAmountLength = 4;

// Null while there is no renderer; the routines below test for that before they use the interface.
DXInterface* SplitInterface(YorvuEngine& engine)
{
    return engine.renderer != nullptr ? engine.renderer->ui : nullptr;
}

// Null both without an interface and when the window is not in it, so a caller that gets a window
// may use the renderer and interface unchecked.
DXPanel* SplitWindow(YorvuEngine& engine)
{
    DXInterface* ui = SplitInterface(engine);
    return ui != nullptr ? ui->FindPanel(StackSplitWindowId) : nullptr;
}

// The field emptied and the amount typed into it.
void TypeAmount(DXTextInput& field, int32_t amount)
{
    field.Clear();
    YTextShort text;
    text.AppendInt(amount);
    field.TypeKey(text.c_str());
}

// Open and active cleared without the window's close actions; the field
// loses the keyboard.
void HideSplitWindow(YorvuEngine& engine, DXPanel& window)
{
    window.open = 0;
    window.active = 0;
    // Callers found the window through the interface, so SplitInterface is not null here. The
    // builder words are left alone, which lets ApplyStackSplit read the amount after hiding.
    if (engine.stackSplitInput != nullptr)
        SplitInterface(engine)->UnfocusTextInput(KeyRoutingIds::StackSplitInput, false);
}

// Positions count from the window's corner and, like the sizes, are before scaling. The hit area
// shares the drawn top left corner but may be smaller than the drawing.
struct SplitButton {
    const char* texture;
    const char* caption;
    int32_t type;
    float x, y, width, height, hitWidth, hitHeight;
};

// Cancel is drawn from 10 to 138, across Ok's start at 94, but its hit width of 80 ends at 90, so
// the two hit areas do not overlap.
constexpr SplitButton SplitButtons[] = {
    {"button_arrow_left", nullptr, YorvuAction_ItemSplit::Less, 21, 11, 32, 32, 28, 28},
    {"button_arrow_right", nullptr, YorvuAction_ItemSplit::More, 101, 11, 32, 32, 28, 28},
    {"button_80", "Cancel", YorvuAction_ItemSplit::Cancel, 10, 46, 128, 32, 80, 32},
    {"button_64", "Ok", YorvuAction_ItemSplit::Apply, 94, 46, 64, 32, 48, 32},
};

} // namespace

bool YorvuAction_ItemSplit::Run()
{
    switch (argument1) {
    case Less:
        return m_engine.AdjustSplitAmount(false);
    case More:
        return m_engine.AdjustSplitAmount(true);
    case Cancel:
        return m_engine.CancelStackSplit();
    case Apply:
        return m_engine.ApplyStackSplit();
    default:
        return false;
    }
}

// Adds the window closed, then its amount field, then the four buttons. It gives false at the
// first piece that cannot be added.
bool YorvuEngine::BuildStackSplitPanel()
{
    // Cleared first, so a build that fails before the field is added leaves null, which the other
    // split routines test before using the field.
    stackSplitInput = nullptr;
    DXInterface* ui = SplitInterface(*this);
    if (ui == nullptr)
        return false;
    const float s = InterfaceScale(*this);
    // 76 and 43 are half of the 152 x 86 mouse area: that area is centred on the screen, not the
    // larger 256 x 128 background.
    const float x = renderer->window.halfWidth - 76.0f * s;
    const float y = renderer->window.halfHeight - 43.0f * s;
    const DXRect background = MakeRect(y, x, y + 128.0f * s, x + 256.0f * s);
    const DXRect mouseArea = MakeRect(y, x, y + 86.0f * s, x + 152.0f * s);
    const int32_t w = ui->AddPanel("StackSplit", "panel_split", background, mouseArea, DXRect(), StackSplitWindowId,
                                   false, 0, nullptr, false, true);
    if (w < 0)
        return false;
    DXPanel& window = *ui->panels[static_cast<size_t>(w)];
    window.open = 0;
    window.active = 0;

    auto* field = new DXTextInput();
    // The field is added only if Init succeeded. After either failure it is still owned here, so
    // it is deleted and stackSplitInput stays null.
    if (!field->Init(ui->normalFont, x + 61.0f * s, y + 18.0f * s, 0.0f, 32.0f * s, SplitAmountLength, 1,
                     TextClassNumber, false, false, false, false, KeyRoutingIds::StackSplitInput, false) ||
        ui->AddTextInput(w, field) < 0) {
        delete field;
        return false;
    }
    // Without focus CheckStackSplitAmount leaves the amount alone; OpenStackSplit gives the field
    // the keyboard.
    field->focused = 0;
    stackSplitInput = field;

    for (const SplitButton& b : SplitButtons) {
        const float left = x + b.x * s;
        const float top = y + b.y * s;
        const DXRect draw = MakeRect(top, left, top + b.height * s, left + b.width * s);
        const DXRect hit = MakeRect(top, left, top + b.hitHeight * s, left + b.hitWidth * s);
        auto* click = new YorvuAction_ItemSplit(*this, b.type);
        const int32_t index = b.caption != nullptr ? ui->AddTextButton(w, click, nullptr, b.texture, b.caption, draw, hit)
                                                   : ui->AddButton(w, click, nullptr, b.texture, draw, hit, false);
        // A command whose button was not added has no other owner and is deleted here.
        if (index < 0) {
            delete click;
            return false;
        }
    }
    return true;
}

// Fills the window from the slot's item and remembers the slot; the drag itself waits for
// ApplyStackSplit. False, with nothing changed, when the window or the slot is missing.
bool YorvuEngine::OpenStackSplit(DXButton* slot)
{
    DXInterface* ui = SplitInterface(*this);
    DXPanel* window = SplitWindow(*this);
    if (window == nullptr || slot == nullptr)
        return false;
    // With half sizes 512 and 384, a slot at (600, 100) is in the right and upper halves: the
    // corner becomes (488, 108).
    const SplitWindowCorner corner = SplitWindowPlace(slot->drawRect.left, slot->drawRect.top,
                                                      renderer->window.halfWidth, renderer->window.halfHeight);
    // Move gets the distance from the window's present corner, not the corner to reach.
    window->Move(corner.left - window->windowRect.left, corner.top - window->windowRect.top, renderer->window.width,
                 renderer->window.height);
    const int32_t quantity = slot->item.GetQuantity();
    // Both words start at the full quantity, so Ok with nothing typed or stepped drags the whole
    // stack.
    window->builderWords[SplitAmountWord] = quantity;
    window->builderWords[SplitMaximumWord] = quantity;
    window->onTopClass = 1;
    ui->FocusPanel(StackSplitWindowId);
    window->open = 1;
    // ApplyStackSplit starts the drag from this slot.
    ui->dragSource = slot;
    if (stackSplitInput != nullptr) {
        ui->FocusTextInput(KeyRoutingIds::StackSplitInput, true);
        TypeAmount(*stackSplitInput, quantity);
    }
    return true;
}

// Steps from what the field shows, so an arrow press counts from a number just typed. With "7" in
// the field and a stack of 20, more stores and shows 8.
bool YorvuEngine::AdjustSplitAmount(bool more)
{
    DXPanel* window = SplitWindow(*this);
    if (window == nullptr)
        return false;
    int32_t amount = window->builderWords[SplitAmountWord];
    // The stored word is the starting point only when there is no field. Text without a leading
    // number counts as 0, which either arrow turns into 1.
    if (stackSplitInput != nullptr)
        amount = LeadingAmount(stackSplitInput->TakeLine().c_str());
    amount = StepSplitAmount(amount, window->builderWords[SplitMaximumWord], more);
    window->builderWords[SplitAmountWord] = amount;
    if (stackSplitInput != nullptr)
        TypeAmount(*stackSplitInput, amount);
    return true;
}

// False when the window is already closed, so the result tells whether this call closed it. The
// amount and the drag source stay as they were.
bool YorvuEngine::CancelStackSplit()
{
    DXPanel* window = SplitWindow(*this);
    if (window == nullptr || window->open == 0)
        return false;
    HideSplitWindow(*this, *window);
    return true;
}

// Takes the amount from the builder word, not from the field: typed digits count only once
// CheckStackSplitAmount or AdjustSplitAmount has stored them there.
bool YorvuEngine::ApplyStackSplit()
{
    DXPanel* window = SplitWindow(*this);
    if (window == nullptr)
        return false;
    HideSplitWindow(*this, *window);
    // A typed amount outside the stack is brought into 1..stack.
    const int32_t amount =
        ClampSplitAmount(window->builderWords[SplitAmountWord], window->builderWords[SplitMaximumWord]);
    // The word is what the drag takes, so the clamped amount is written back before the drag
    // starts.
    window->builderWords[SplitAmountWord] = amount;
    DXInterface* ui = SplitInterface(*this);
    StartIconDrag(ui->dragSource, amount);
    // Every key flag is zeroed, so a Shift still held from the drag that opened the window no
    // longer shows in keyStates.
    for (uint8_t& flag : keyStates)
        flag = 0;
    return true;
}

// The amount typed so far becomes the window's amount; a number outside
// 0..stack is replaced by the stack's quantity.
bool YorvuEngine::CheckStackSplitAmount()
{
    DXPanel* window = SplitWindow(*this);
    // Works only while the field has the keyboard, so a hidden window's words are not rewritten.
    if (window == nullptr || stackSplitInput == nullptr || stackSplitInput->focused == 0)
        return false;
    // A 0, as from an emptied field, is let through so that the player can go on typing;
    // ApplyStackSplit later raises it to 1.
    const StackSplitAmount checked =
        CheckStackSplit(LeadingAmount(stackSplitInput->text.c_str()), window->builderWords[SplitMaximumWord]);
    window->builderWords[SplitAmountWord] = checked.amount;
    // The field is rewritten only when the number was replaced; otherwise the player's text is
    // left as typed.
    if (checked.replaced)
        TypeAmount(*stackSplitInput, checked.amount);
    return true;
}
