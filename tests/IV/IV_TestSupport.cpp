/*
 * Brings up the message types and managers a viewer needs, and moves messages between tests and a
 * viewer state. Text goes in through apply, which turns it into an action, and reload uses apply
 * to replay the lines that saved produced. What the state sends out is delivered by pump and
 * logged by the recorder. Services stop in the reverse of their starting order, after the queues
 * have been pumped.
 */
#include "IV_TestSupport.h"

#include "CMD_Manager.h"
#include "IV_Action.h"
#include "IV_Notify.h"
#include "IV_Overlay.h"
#include "IV_OverlayCreator.h"
#include "IV_Settings.h"
#include "IV_State.h"
#include "MSG_LockedQueue.h"
#include "MSG_MessageFactory.h"
#include "MSG_Queue.h"
#include "PI_BuiltIns.h"
#include "PI_PluginMgr.h"
#include "PREF_Manager.h"
#include "UI_Action.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UT_CharString.h"
#include "UT_StrStream.h"

#include <memory>
#include <sstream>

IV_Overlay *
IV_makeNamedOverlay(UI_Object *, IV_State *state, const char *name)
{
    auto *overlay = new IV_Overlay(state, IV_OverlayCreator::find(name));
    overlay->setOverlayName(name);
    return overlay;
}

testing::AssertionResult
IV_loadPlugins(const std::vector<std::string> &files)
{
    // A manager left from the fixture has to go first, so that the new one holds only the kinds
    // and files asked for here.
    ISstopPlugins();
    PI_PluginMgr::FileList list;
    for (const std::string &file : files)
        list.push_back(UT_CharString(file.c_str()));
    testing::internal::CaptureStdout();
    // The chain stops at the first failure, so initialize runs only on a started manager. The
    // files are given to initialize, after the built-ins, while start gets an empty list.
    const bool ok = PI_PluginMgr::start(PI_PluginMgr::DEVICE | PI_PluginMgr::FILEMANAGER |
                                            PI_PluginMgr::IMAGEREADER | PI_PluginMgr::LUT |
                                            PI_PluginMgr::OVERLAY,
                                        PI_PluginMgr::FileList()) &&
                    PI_BuiltIns::start() && PI_PluginMgr::get()->initialize(list);
    // Fetched before the result is looked at, so that the capture ends on both paths.
    const std::string out = testing::internal::GetCapturedStdout();
    if (ok)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the plug-in manager did not start: " << out;
}

MSG_Message *
IV_Recorder::handleMessage(MSG_Message *msg)
{
    IV_Delivery d;
    d.type = msg->getTypeName();
    d.sender = msg->getSender();
    d.thread = std::this_thread::get_id();
    if (auto *notice = dynamic_cast<IV_Notify *>(msg))
    {
        d.code = notice->getType();
        d.value = notice->getValue();
        d.keyword = notice->getTypeKeyword();
    }
    else
    {
        UT_CharString text;
        msg->saveToString(text);
        std::string words = text.buffer() ? text.buffer() : "";
        // Without a space, find gives npos and the whole text becomes the keyword; "set_value gain
        // 2" gives "set_value".
        d.keyword = words.substr(0, words.find(' '));
    }
    myLog.push_back(d);
    return nullptr;
}

int
IV_Recorder::count(int code) const
{
    int n = 0;
    // Each comparison adds 0 or 1. The type is checked too, because messages of other types are
    // logged with a code of -1.
    for (const IV_Delivery &d : myLog)
        n += d.type == "iv_notify" && d.code == code;
    return n;
}

int
IV_Recorder::count(int code, int value) const
{
    int n = 0;
    for (const IV_Delivery &d : myLog)
        n += d.type == "iv_notify" && d.code == code && d.value == value;
    return n;
}

void
IV_Fixture::SetUp()
{
    IS_Fixture::SetUp();
    ASSERT_TRUE(IV_Notify::registerType());
    ASSERT_TRUE(IV_Action::registerType());
    ASSERT_TRUE(UI_Action::registerType());
    ASSERT_TRUE(PREF_Manager::start());
    ASSERT_TRUE(CMD_Manager::start());
    ASSERT_TRUE(IV_Settings::start());
}

void
IV_Fixture::TearDown()
{
    // Messages still queued are delivered while their types are registered and the managers they
    // may reach are running.
    pump();
    IV_Settings::stop();
    CMD_Manager::stop();
    PREF_Manager::stop();
    UI_Action::unregisterType();
    IV_Action::unregisterType();
    IV_Notify::unregisterType();
    IS_Fixture::TearDown();
}

void
IV_Fixture::pump()
{
    // Delivering can queue further messages, hence the repetition. The limit of 100 rounds keeps
    // messages that renew themselves from hanging the test; when it is reached the function
    // returns without a failure.
    for (int i = 0; i < 100; ++i)
    {
        deliver();
        if (MSG_LockedQueue::get()->getNumHeld() == 0 && MSG_Queue::get()->getNumPending() == 0)
            return;
    }
}

bool
IV_Fixture::apply(IV_State &state, const std::string &text)
{
    // Text that makes no message leaves a null pointer, both casts then give null, and the result
    // is false. The action is deleted on return, after the state has handled it.
    std::unique_ptr<MSG_Message> msg(MSG_MessageFactory::createMessage(text.c_str()));
    if (auto *set = dynamic_cast<UI_ActionSetValue *>(msg.get()))
        return state.handleSetValue(*set);
    if (auto *toggle = dynamic_cast<UI_ActionToggleValue *>(msg.get()))
        return state.handleToggle(*toggle);
    return false;
}

std::string
IV_Fixture::saved(IV_State &state)
{
    UT_StrStream os;
    EXPECT_TRUE(state.saveState(0, os));
    return os.getCharString().buffer() ? os.getCharString().buffer() : "";
}

void
IV_Fixture::reload(IV_State &state, const std::string &lines)
{
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line))
    {
        const size_t colon = line.find(':');
        // A malformed or blank line ends the whole reload, so the lines after it are not applied.
        // A line that is well formed but refused, further down, only records a failure and the
        // loop goes on.
        ASSERT_NE(colon, std::string::npos) << line;
        ASSERT_EQ(line.back(), ';') << line;
        const std::string key = line.substr(0, colon);
        // Takes what lies between the first colon and the final semicolon; later colons stay in
        // the value. For the line zoom: "fit"; the colon is at 4 and the size is 12, so 6
        // characters are taken, and without quotes and leading blank they become fit, sent as
        // ui_action set_value zoom {fit}.
        std::string values = line.substr(colon + 1, line.size() - colon - 2);
        // The reader unquotes texts; the viewer's are bare words.
        std::string words;
        for (char c : values)
            if (c != '"')
                words += c;
        while (!words.empty() && words.front() == ' ')
            words.erase(0, 1);
        std::string text;
        // Only a value that is a single true or false counts as a switch: grid: true; becomes
        // ui_action toggle_value grid on. A list such as true false goes on as a set_value.
        if (words == "true" || words == "false")
            text = "ui_action toggle_value " + key + (words == "true" ? " on" : " off");
        else
            text = "ui_action set_value " + key + " {" + words + "}";
        EXPECT_TRUE(apply(state, text)) << text;
    }
}

void
IV_StateFixture::SetUp()
{
    IV_Fixture::SetUp();
    // The state is made after the base set-up because it relies on the managers and message types
    // started there.
    state.reset(new IV_State);
    recorder.reset(new IV_Recorder);
    state->addListener(recorder->address());
}

void
IV_StateFixture::TearDown()
{
    // The state holds the recorder's address as a listener, so it goes first, and anything it
    // sends while being destroyed still has a receiver.
    state.reset();
    recorder.reset();
    IV_Fixture::TearDown();
}
