// The character select screen (window 131): a strip along the bottom of the
// screen with the character switch, "Enter Yorvu", "Logout" and "Delete
// Player" over the character-screen background, the chosen character
// standing in the scene as the preview; the account's character list that
// messages 15 and 59 fill and reply 9 completes.
//
// Main thread. The router hands messages 9, 10, 11, 15 and 59 to the main
// thread's queue, so their handlers below run in the frame's drain; they
// and the window's commands take the engine lock, since the world entry
// (messages 16 and 29, on other threads) deletes the list and moves the
// player.
#include "core/engine.h"

#include "actions/character_actions.h"
#include "actions/login_actions.h"
#include "actions/play_sound_action.h"
#include "audio/sound_manager.h"
#include "entities/player.h"
#include "net/message_fields.h"
#include "panels/character/char_creator.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/button.h"
#include "ui/widgets/switch.h"
#include "ui/windows/panel.h"
#include "world/world.h"

namespace {

constexpr int32_t CharSelectWindowId = 131;
// The pieces by their index in the window's lists.
constexpr size_t SelectSwitch = 0;
constexpr size_t EnterButton = 0;
constexpr size_t LogoutButton = 1;
constexpr size_t DeleteButton = 2;
// The background of the character screen.
constexpr int32_t CharacterBackground = 1;

DXInterface* SelectInterface(YorvuEngine& engine) { return engine.renderer != nullptr ? engine.renderer->ui : nullptr; }

// The window with its switch and three buttons; null otherwise.
DXPanel* SelectWindow(YorvuEngine& engine)
{
    DXInterface* ui = SelectInterface(engine);
    DXPanel* window = ui != nullptr ? ui->FindPanel(CharSelectWindowId) : nullptr;
    if (window == nullptr || window->switches.empty() || window->buttons.size() <= DeleteButton)
        return nullptr;
    return window;
}

YAction* ClickSound(YorvuEngine& engine, int32_t sound)
{
    return engine.soundManager != nullptr ? new YorvuAction_PlaySound(*engine.soundManager, sound) : nullptr;
}

void ShowSelectAlert(YorvuEngine& engine, const char* text)
{
    if (engine.alertList != nullptr)
        engine.alertList->ShowAlert(text, 3000, false);
}

// The preview (the local player) made anew: no model, the default looks
// and a fresh player's state, facing the camera.
void ResetPreview(YorvuPlayer& preview)
{
    preview.SetModel(nullptr);
    preview.appearance.Reset();
    preview.Reset();
}

// A loaded preview model stands posed.
void PosePreview(YorvuPlayer& preview)
{
    if (preview.model != nullptr)
        preview.model->UpdateAnimations(1.0f, nullptr, nullptr, nullptr, true, nullptr, nullptr, true, 0.0f);
}

// Mode 1: the preview in the default looks for the creator.
void ShowCreationPreview(YorvuEngine& engine)
{
    YorvuPlayer* preview = engine.player;
    if (preview == nullptr)
        return;
    ResetPreview(*preview);
    preview->SetAppearance(preview->appearance);
    if (engine.world != nullptr && engine.world->LoadCreatureModel(*preview, YorvuWorld::CreatureLooks::EyesOnly)) {
        preview->UpdateSkinColor();
        PosePreview(*preview);
    }
}

// Mode 0 with a selection: the preview takes the entry's looks and body and
// a model of its own made from them; the entry keeps its model.
void ShowEntryPreview(YorvuEngine& engine, const YorvuPlayer& entry)
{
    YorvuPlayer* preview = engine.player;
    if (preview == nullptr)
        return;
    ResetPreview(*preview);
    preview->SetAppearance(entry.appearance);
    preview->bodyWidth = entry.bodyWidth;
    preview->muscle = entry.muscle;
    preview->modelName = entry.modelName;
    if (engine.world != nullptr && engine.world->LoadCreatureModel(*preview)) {
        preview->ApplySkinColor();
        PosePreview(*preview);
    }
}

} // namespace

bool YorvuEngine::BuildCharSelectPanel()
{
    DXInterface* ui = SelectInterface(*this);
    if (ui == nullptr)
        return false;
    const float s = options.uiScale / 100.0f;
    const float width = static_cast<float>(renderer->window.width);
    const float height = static_cast<float>(renderer->window.height);
    const float w2 = renderer->window.halfWidth;
    const float top = height - 256 * s;
    const DXRect strip = MakeRect(top, 0.0f, height, width);
    const int32_t w =
        ui->AddPanel("Char_Select", "panel_blank", strip, strip, DXRect(), CharSelectWindowId, false, 0, nullptr,
                     false, true);
    if (w < 0)
        return false;
    DXPanel& window = *ui->panels[static_cast<size_t>(w)];
    const int32_t sound = soundManager != nullptr ? soundManager->FindSound(2, "button_thump") : -1;
    // 128 x 32 at y from the window's top and x from the screen's centre.
    auto place = [&](float y, float x) {
        return MakeRect(top + y * s, w2 + x * s, top + (y + 32) * s, w2 + (x + 128) * s);
    };

    const DXRect select = place(64, -64);
    YAction* choose = new YorvuAction_CharSelect(*this, 0);
    YAction* chooseSound = ClickSound(*this, sound);
    if (ui->AddSwitch(w, choose, chooseSound, "switch_128", select, select, 0, 0, false) < 0) {
        delete choose;
        delete chooseSound;
        return false;
    }
    window.switches[SelectSwitch]->SetText("New Player");

    const DXRect deleteRect = MakeRect(top + 208 * s, 16 * s, top + 240 * s, (16 + 128) * s);
    const struct {
        const char* caption;
        DXRect rect;
        YAction* click;
        bool enabled;
    } buttons[] = {
        {"Enter Yorvu", place(112, -64), new YorvuAction_CharEnter(*this), false},
        {"Logout", place(208, -64), new YorvuAction_QuitLogout(*this), true},
        {"Delete Player", deleteRect, new YorvuAction_CharDelete(*this), false},
    };
    bool added = true;
    for (const auto& b : buttons) {
        if (!added || ui->AddTextButton(w, b.click, ClickSound(*this, sound), "button_128", b.caption, b.rect,
                                        b.rect) < 0) {
            // A button that was not made does not own its command.
            delete b.click;
            added = false;
            continue;
        }
        window.buttons.back()->disabled = b.enabled ? 0 : 1;
    }
    window.Close();
    return added;
}

bool YorvuEngine::ShowCharacterSlot(int32_t mode, int32_t flag)
{
    YScopedLock hold(engineLock);
    DXPanel* window = SelectWindow(*this);
    if (window == nullptr)
        return false;
    if (player != nullptr)
        player->position.yaw = 0.0f;
    SelectInterface(*this)->OpenPanel(CharSelectWindowId);
    DXSwitch& select = *window->switches[SelectSwitch];
    DXButton& enter = *window->buttons[EnterButton];
    DXButton& remove = *window->buttons[DeleteButton];
    select.state = 0;
    select.disabled = 1;
    const YorvuPlayer* first = selectSlots[0];
    select.SetText(first != nullptr ? first->name.c_str() : "New Player");
    enter.disabled = 1;
    remove.disabled = 1;

    switch (mode) {
    case 1:
        ShowCreationPreview(*this);
        window->Close();
        if (charCreator != nullptr)
            charCreator->ShowPage(0);
        break;
    case 2:
        select.SetText("Creating Player");
        select.state = 2;
        break;
    case 0:
        select.disabled = 0;
        if (first == nullptr) {
            remove.visible = 0;
            break;
        }
        if (flag != 0)
            break;
        select.state = 2;
        select.disabled = 1;
        enter.disabled = 0;
        remove.visible = 1;
        remove.disabled = 0;
        if (selectedSlot >= 0 && selectedSlot < SelectSlotCount && selectSlots[selectedSlot] != nullptr)
            ShowEntryPreview(*this, *selectSlots[selectedSlot]);
        break;
    default:
        break;
    }
    return true;
}

bool YorvuEngine::ServerCharacterListComplete()
{
    YScopedLock hold(engineLock);
    if (DXInterface* ui = SelectInterface(*this))
        ui->ShowBackground(CharacterBackground);
    if (selectSlots[0] != nullptr) {
        selectedSlot = 0;
        return ShowCharacterSlot(0, 0);
    }
    return ShowCharacterSlot(0, -1);
}

void YorvuEngine::ServerCharacterInvalid()
{
    ShowSelectAlert(*this, "Invalid character parameters entered.");
    ShowCharacterSlot(1, selectedSlot);
}

void YorvuEngine::ServerSelectServerFull()
{
    ShowSelectAlert(*this, "Server is full. Please try another Server.");
    ShowCharacterSlot(1, selectedSlot);
}

bool YorvuEngine::AddSelectCharacter(const uint8_t* message, uint32_t size)
{
    // +12 character id, +16 name (a 16-byte field), +48 to +104 appearance
    // values (+64 and +96 unread), +108 to +136 the eight stats, +144 a
    // value the player-state message also fills; 188 bytes, of which the
    // first 140 are required.
    constexpr size_t RequiredLength = 140;
    constexpr size_t ValueAt = 144;
    if (message == nullptr || size < RequiredLength)
        return false;
    const YMessageFields f(message, size);
    YScopedLock hold(engineLock);
    for (YorvuPlayer*& slot : selectSlots) {
        if (slot != nullptr)
            continue;
        YorvuPlayer* character = new YorvuPlayer(f.U(12));
        slot = character;
        CharacterAppearance looks;
        for (int32_t i = 0; i <= 3; ++i)
            looks.values[i] = f.I(48 + 4 * static_cast<size_t>(i));
        for (int32_t i = 5; i <= 11; ++i)
            looks.values[i] = f.I(68 + 4 * static_cast<size_t>(i - 5));
        looks.values[16] = f.I(100);
        looks.values[17] = f.I(104);
        for (int32_t i = 0; i < YorvuPlayer::StatCount; ++i)
            character->stats[i].current = static_cast<float>(f.I(108 + 4 * static_cast<size_t>(i)));
        if (size >= ValueAt + 4)
            character->entryValues[0] = f.I(ValueAt);
        character->SetAppearance(looks);
        character->name = f.Short(16, 16);
        // Its model with eyes, head, hair and beard for the select screen.
        if (world != nullptr)
            world->LoadCreatureModel(*character);
        return true;
    }
    return false;
}
