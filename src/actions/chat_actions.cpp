/*
 * Turns the chat line into a reply to the last whisperer and gives it the keyboard; no message is
 * sent here.
 */
#include "actions/chat_actions.h"

#include "entities/player.h"
#include "render/renderer.h"
#include "ui/input/chat_line.h"
#include "ui/interface.h"
#include "ui/text/text_input.h"

bool YorvuAction_ChatReply::Run()
{
    YorvuEngine& e = m_engine;
    if (e.world == nullptr || e.socket == nullptr || e.player == nullptr || e.player->lastWhisperer.IsEmpty())
        return false;
    DXTextInput* line = e.chatLine;
    if (line == nullptr)
        return false;
    // The target is stored before the label is made, because the label is built from the stored
    // name.
    line->channel = ChatChannelWhisper;
    line->whisperTarget = e.player->lastWhisperer;
    ChatChannelLabel(ChatChannelWhisper, line->whisperTarget.c_str(), line->label);
    if (e.renderer != nullptr && e.renderer->ui != nullptr)
        e.renderer->ui->FocusTextInput(line->id, false);
    return false;
}
