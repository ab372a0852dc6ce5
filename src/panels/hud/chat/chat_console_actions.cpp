/*
 * Hands each console command on to the chat window's functions, with argument1 as the tab where
 * one is needed, and returns their answer.
 */
#include "panels/hud/chat/chat_console_actions.h"

#include "panels/hud/chat/chat_console_window.h"

bool YorvuAction_ChatTab::Run() { return SelectChatTab(m_engine, argument1); }

bool YorvuAction_ScrollChatUp::Run() { return ScrollChat(m_engine, true); }

bool YorvuAction_ScrollChatDown::Run() { return ScrollChat(m_engine, false); }

bool YorvuAction_PanelChatSelectBuild::Run() { return OpenChatChannels(m_engine, argument1); }

bool YorvuAction_PanelChatSelectApply::Run() { return ApplyChatChannels(m_engine); }
