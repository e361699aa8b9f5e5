/*
 * Starts the error manager, names and queue in that order around each test and registers the
 * toolkit's message types on top of them. Tests then turn text into messages with read, turn
 * messages back into text with UImessageText, and deliver posted ones with dispatch.
 */
#include "UI_TestSupport.h"

#include "UI_TextFeel.h"

#include "MSG_MessageFactory.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "UI_Action.h"
#include "UI_Error.h"
#include "UI_Event.h"
#include "UI_WindowAction.h"
#include "UI_WindowQuery.h"
#include "UI_WindowReturn.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

std::string
UImessageText(const MSG_Message &msg)
{
    UT_CharString text(msg.getTypeName());
    text.append(' ');
    msg.saveToString(text);
    return text.buffer() ? text.buffer() : "";
}

bool
UIregisterTypes()
{
    UI_Error::registerTable();
    // The chain stops at the first type that fails to register, leaving the later ones
    // unregistered.
    return UI_Action::registerType() && UI_WindowAction::registerType()
           && UI_WindowQuery::registerType() && UI_WindowReturn::registerType()
           && UI_Event::registerType();
}

void
UIunregisterTypes()
{
    // Types go in the reverse of the order they were registered in.
    UI_Event::unregisterType();
    UI_WindowReturn::unregisterType();
    UI_WindowQuery::unregisterType();
    UI_WindowAction::unregisterType();
    UI_Action::unregisterType();
}

void
UI_Fixture::SetUp()
{
    ASSERT_TRUE(UT_ErrorMgr::start());
    ASSERT_TRUE(MSG_Name::start());
    ASSERT_TRUE(MSG_Queue::start());
    ASSERT_TRUE(UIregisterTypes());
}

void
UI_Fixture::TearDown()
{
    UIunregisterTypes();
    MSG_Queue::stop();
}

std::unique_ptr<MSG_Message>
UI_Fixture::read(const std::string &text, std::string &reports)
{
    UT_ErrorList list;
    // Errors raised while the text is parsed land in this local list, which must be popped before
    // the function returns and the list is destroyed.
    UT_ErrorMgr::get()->pushErrorList(&list);
    std::unique_ptr<MSG_Message> msg(MSG_MessageFactory::createMessage(text.c_str()));
    UT_ErrorMgr::get()->popErrorList();
    UT_CharString messages;
    list.getMessages(messages);
    // The caller's string is replaced on every call, with an empty one when the buffer is null.
    reports = messages.buffer() ? messages.buffer() : "";
    return msg;
}

void
UI_Fixture::dispatch()
{
    if (MSG_Queue *queue = MSG_Queue::get())
        queue->dispatch(0);
}

std::vector<std::string>
UIlinesOf(const UI_TextFeel &feel)
{
    std::vector<std::string> out;
    for (int i = 0; i < feel.getNumLines(); i++)
        out.push_back(feel.getLine(i));
    return out;
}
