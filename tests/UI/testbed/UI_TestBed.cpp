// The toolkit's test bed: starts the message system, the X layer (on
// $DISPLAY), the interface managers and a window manager with the window
// types "TestWin" (any number), "TestOne" (one window), "TestText" (one
// window holding an integer field), "TestMenus" (a menu bar) and
// "TestViewer" (a viewer canvas on two solid images), then runs
// the message texts of standard input, one a line, through the window
// manager. Each answer is printed as its text, each number committed in
// the integer field as "committed N", each command a menu item runs as
// "ran <name>"; "ready" is printed once the program runs. The end of the
// input ends the program. A program of the tests only.

#include "CMD_Manager.h"
#include "LO_Attributes.h"
#include "LO_ClassicStyle.h"
#include "LO_Look.h"
#include "LO_RenderStyle.h"
#include "LO_Text.h"
#include "MSG_Generator.h"
#include "MSG_MessageFactory.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "MSG_Timer.h"
#include "OS_Env.h"
#include "PREF_Manager.h"
#include "RE_ImageOp.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "UI_Event.h"
#include "UI_HotKeyMgr.h"
#include "UI_TestMenuWindow.h"
#include "UI_TestViewerWindow.h"
#include "UI_TestWindows.h"
#include "UI_TextEdit.h"
#include "UI_Value.h"
#include "UI_WindowManager.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpMgr.h"

#include <cstdio>
#include <memory>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

void
say(const char *text)
{
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Runs the lines of standard input as they come in.
class StdinLines : public MSG_Generator
{
public:
    OS_Waitable getWaitable() override { return OS_Waitable(0); }
    // Called whenever any source woke the loop: reads only what is there.
    void processEvents() override
    {
        pollfd ready{0, POLLIN, 0};
        if (poll(&ready, 1, 0) <= 0)
            return;
        char buffer[4096];
        ssize_t got = ::read(0, buffer, sizeof buffer);
        if (got <= 0)
        {
            MSG_Queue::get()->quit(0);
            return;
        }
        myPending.append(buffer, size_t(got));
        size_t end;
        while ((end = myPending.find('\n')) != std::string::npos)
        {
            std::string line = myPending.substr(0, end);
            myPending.erase(0, end + 1);
            if (!line.empty())
                run(line);
        }
    }

private:
    static void run(const std::string &line)
    {
        UT_ErrorList errors;
        UT_ErrorMgr::get()->pushErrorList(&errors);
        std::unique_ptr<MSG_Message> msg(MSG_MessageFactory::createMessage(line.c_str()));
        std::unique_ptr<MSG_Message> reply;
        if (msg && UI_WindowManager::get())
            reply.reset(UI_WindowManager::get()->handleMessage(msg.get()));
        UT_ErrorMgr::get()->popErrorList();
        UT_CharString text;
        errors.getMessages(text);
        if (text.length() > 0)
            say(text.buffer());
        if (!msg)
            say(("Not a message: " + line).c_str());
        if (reply)
        {
            UT_CharString answer(reply->getTypeName());
            answer.append(' ');
            reply->saveToString(answer);
            say(answer.buffer());
        }
    }

    std::string myPending;
};

// Prints the numbers the user commits in the field.
class CommitReporter : public UI_Object
{
public:
    void onChange(UI_Event *event)
    {
        if (event->getReason() != UI_VALUE_CHANGED || !event->getValue())
            return;
        std::string text = "committed " + std::to_string(event->getValue()->getInt());
        say(text.c_str());
    }
};

// A window with an integer field 160 x 20 at (20, 10), in the "fixed" font
// on dark grey.
class TextWindow : public UI_TopLevelWindow
{
public:
    TextWindow(UI_WindowCreator *creator, const char *name, int screen)
        : UI_TopLevelWindow(name, name, creator, screen, nullptr, false)
    {
        setName(name);
        LO_Attributes &a = attributes();
        a.setFont(LO_Attributes::findFont("fixed"));
        a.setBackground(UT_Color(UT_Color::RGB, 0.2f, 0.2f, 0.2f));
        a.setForeground(UT_Color(UT_Color::RGB, 1, 1, 1));
        // A filled look, so that a redraw paints over the old caret.
        if (!LO_RenderStyle::getCurrent())
            LO_RenderStyle::setCurrent(new LO_ClassicStyle());
        myField = new UI_TextEdit(3, false, 1,
                                  new LO_Text(nullptr, &a, 0, 0, 0, LO_Look::KIND_FILL), 160,
                                  20);
        myField->setGeometry(20, 10, 160, 20);
        addChild(myField);
        myField->setValue(&myValue);
        myValue.addInterest(&myReporter,
                            static_cast<UI_EventMethod>(&CommitReporter::onChange));
    }
    ~TextWindow() override
    {
        myValue.removeInterest(&myReporter);
        myField->setValue(nullptr);
    }

    static UI_TopLevelWindow *create(UI_WindowCreator *creator, const char *name, int screen,
                                     int)
    {
        return new TextWindow(creator, name, screen);
    }

private:
    // Outlives every look made on it.
    static LO_Attributes &attributes()
    {
        static LO_Attributes *theAttributes = new LO_Attributes;
        return *theAttributes;
    }

    UI_Value myValue{0};
    CommitReporter myReporter;
    UI_TextEdit *myField;
};

UI_WindowCreator theTextType("Test Text Window", "TestText", &TextWindow::create,
                             UI_WindowCreator::SINGLE_INSTANCE);

bool
startAll(TEST_WindowTypes &types)
{
    if (!OS_Env::start() || !UT_ErrorMgr::start() || !MSG_Name::start() || !MSG_Queue::start()
        || !MSG_Timer::start() || !PREF_Manager::start() || !CMD_Manager::start()
        || !UT_PopupHelpMgr::start())
        return false;
    if (!RE_Server::start(nullptr) || !RE_ImageOp::start(1) || !RE_Render::start())
        return false;
    if (!UI_HotKeyMgr::start())
        return false;
    if (!UI_WindowManager::start())
    {
        say("Couldn't start UI_WindowManager::start()");
        return false;
    }
    types.registerAll();
    UI_WindowManager::get()->registerCreator(&theTextType);
    TEST_MenuWindow::registerType();
    if (!TEST_ViewerWindow::registerType())
    {
        say("Couldn't start the viewer window type");
        return false;
    }
    // Every command is registered: the hot keys are bound now.
    UI_HotKeyMgr::get()->setEnabled(true);
    UI_HotKeyMgr::get()->prefChanged();
    return true;
}

void
stopAll(TEST_WindowTypes &types)
{
    if (UI_WindowManager *manager = UI_WindowManager::get())
        manager->closeWindow(MSG_Address());
    TEST_ViewerWindow::unregisterType();
    TEST_MenuWindow::unregisterType();
    if (UI_WindowManager *manager = UI_WindowManager::get())
        manager->unregisterCreator(&theTextType);
    types.unregisterAll();
    UI_WindowManager::stop();
    UI_HotKeyMgr::stop();
    LO_RenderStyle::deleteCurrent();
    RE_Render::stop();
    RE_ImageOp::stop();
    RE_Server::stop();
    UT_PopupHelpMgr::stop();
    CMD_Manager::stop();
    PREF_Manager::stop();
    MSG_Timer::stop();
    MSG_Queue::stop();
    MSG_Name::stop();
    OS_Env::stop();
}

} // namespace

int
main()
{
    TEST_WindowTypes types;
    if (!startAll(types))
    {
        say("The test bed could not start");
        stopAll(types);
        return 1;
    }
    StdinLines input;
    MSG_Queue::get()->addGenerator(&input);
    say("ready");
    int status = MSG_Queue::get()->run();
    MSG_Queue::get()->removeGenerator(&input);
    stopAll(types);
    return status;
}
