/*
 * Builds the viewer tests' surroundings in layers, each fixture extending the one below.
 * CIV_Fixture registers the message types and opens a project, CIV_DockFixture starts the viewer
 * and makes a dock, and CIV_WindowFixture puts that dock into a real X window whose pixels can be
 * read. The dock layer's SetUp calls virtual hooks for display and docking, which do nothing until
 * the window layer fills them in. Each TearDown removes its own objects first and then calls the
 * layer below, so that services outlast their users.
 */
#include "CIV_TestSupport.h"

#include <cstdlib>

#include "CIV_CopOverlay.h"
#include "CIV_Dock.h"
#include "CIV_Notify.h"
#include "CIV_ShapeValues.h"
#include "DOCK_Dock.h"
#include "ICON_DefaultIconMgr.h"
#include "LO_AttrCache.h"
#include "LO_AttributesList.h"
#include "LO_ClassicStyle.h"
#include "LO_RenderStyle.h"
#include "RE_ImageOp.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "UI_Container.h"
#include "UI_Event.h"
#include "CMD_Manager.h"
#include "IV_Dock.h"
#include "IV_OverlayCreator.h"
#include "SI_Icons.h"
#include "SI_Looks.h"
#include "UT_PopupHelpMgr.h"
#include "CIV_State.h"
#include "COPUI_Environment.h"
#include "COP_Network.h"
#include "IV_Action.h"
#include "IV_Notify.h"
#include "IV_Settings.h"
#include "MSG_MessageFactory.h"
#include "MSG_Undo.h"
#include "OP_Node.h"
#include "PJ_Project.h"
#include "SI_Notify.h"
#include "UI_Action.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_StrStream.h"

// Logs the two kinds of note and ends them with null; any other message goes on to UI_Object.
MSG_Message *
CIV_Listener::handleMessage(MSG_Message *msg)
{
    if (auto *note = dynamic_cast<CIV_Notify *>(msg))
    {
        myCiv.emplace_back(note->getType(), note->getValue());
        return nullptr;
    }
    if (auto *note = dynamic_cast<SI_Notify *>(msg))
    {
        if (note->getSubType() == SI_Notify::STATE_CHANGED)
            ++myStateChanged;
        return nullptr;
    }
    return UI_Object::handleMessage(msg);
}

std::vector<UT_Value>
CIVcornerShape(const std::vector<std::pair<float, float>> &points)
{
    std::vector<UT_Value> values;
    for (size_t i = 0; i < points.size(); ++i)
    {
        // Three values per corner: the point, its outgoing tangent on the point, and the next
        // point's incoming tangent on that next point. The modulo closes the shape, so corners A,
        // B, C give A A B, B B C, C C A.
        const auto &p = points[i], &next = points[(i + 1) % points.size()];
        values.push_back(CIVshapeValue(p.first, p.second));
        values.push_back(CIVshapeValue(p.first, p.second));
        values.push_back(CIVshapeValue(next.first, next.second));
    }
    return values;
}

void
CIV_Fixture::SetUp()
{
    COPUI_Fixture::SetUp();
    // A failed ASSERT leaves just the function it stands in, so each SetUp asks whether the one
    // below it failed.
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(MSG_Undo::start(100));
    ASSERT_TRUE(SI_Notify::registerType());
    ASSERT_TRUE(IV_Notify::registerType());
    ASSERT_TRUE(IV_Action::registerType());
    ASSERT_TRUE(UI_Action::registerType());
    ASSERT_TRUE(CIV_Notify::registerType());
    ASSERT_TRUE(IV_Settings::start());
    ASSERT_TRUE(CIV_State::registerErrors());
    env = std::make_unique<COPUI_Environment>(newProject().c_str());
    project = env->getProject();
    ASSERT_NE(project, nullptr);
    top = project->getNetwork();
    errors();
}

void
CIV_Fixture::TearDown()
{
    // The environment goes first, and messages still posted are then delivered while their types
    // are registered.
    env.reset();
    dispatch();
    IV_Settings::stop();
    CIV_Notify::unregisterType();
    UI_Action::unregisterType();
    IV_Action::unregisterType();
    IV_Notify::unregisterType();
    SI_Notify::unregisterType();
    MSG_Undo::stop();
    COPUI_Fixture::TearDown();
}

OP_Node *
CIV_Fixture::make(const char *type, const char *name)
{
    return top->createChild(type, name);
}

bool
CIV_Fixture::apply(CIV_State &state, const std::string &text)
{
    // Text the factory can't turn into a message gives null; both casts then fail and the result
    // is false.
    std::unique_ptr<MSG_Message> msg(MSG_MessageFactory::createMessage(text.c_str()));
    if (auto *set = dynamic_cast<UI_ActionSetValue *>(msg.get()))
        return state.handleSetValue(*set);
    if (auto *toggle = dynamic_cast<UI_ActionToggleValue *>(msg.get()))
        return state.handleToggle(*toggle);
    return false;
}

std::string
CIV_Fixture::civErrors()
{
    std::string out;
    for (int i = 0; i < myErrors.getNumErrors(); ++i)
    {
        const UT_Error &error = *myErrors.getError(i);
        // Errors of other types are left out of the text, yet the clear below drops them as well,
        // so each call starts afresh.
        if (error.getType().compare("CIV") != 0)
            continue;
        UT_CharString text;
        error.getMessage(text);
        // An abort with code 3 reads "3: text"; any other severity adds " (not abort)", so a
        // comparison of the text also checks the severity.
        out += std::to_string(error.getCode()) + ": " + (text.buffer() ? text.buffer() : "") +
               (error.getSeverity() == UT_Error::ABORT ? "" : " (not abort)") + "\n";
    }
    myErrors.clear();
    return out;
}

std::string
CIV_Fixture::saved(CIV_State &state)
{
    UT_StrStream os;
    EXPECT_TRUE(state.saveState(0, os));
    return os.getCharString().buffer() ? os.getCharString().buffer() : "";
}

void
CIV_Fixture::addGenerators(CIV_State &state)
{
    for (int i = 0; i < state.getNumBuffers(); ++i)
        state.setImageGenerator(new CIV_CountingViewerGenerator(&state, i), i);
}

IV_Overlay *
CIV_makeNodeOverlay(UI_Object *, IV_State *state, const char *name)
{
    return new CIV_CopOverlay(state, IV_OverlayCreator::find(name));
}

void
CIV_DockFixture::SetUp()
{
    CIV_Fixture::SetUp();
    if (HasFatalFailure())
        return;
    // The help manager may already run; the flag makes TearDown stop it only when it was started
    // here.
    ownHelp = !UT_PopupHelpMgr::get();
    if (ownHelp)
    {
        ASSERT_TRUE(UT_PopupHelpMgr::start());
    }
    // The display comes before icons and looks, and docking before the viewers, because the window
    // fixture's hooks start what those build on.
    startDisplay();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(SI_Icons::start());
    ASSERT_TRUE(SI_Looks::start());
    startDocking();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(IV_Dock::start());
    // The viewer is handed a plain pointer to this creator, so the fixture keeps it alive until
    // TearDown has removed it from CIV_Dock.
    transformOverlay = std::make_unique<IV_OverlayCreator>("Transform", "transform",
                                                           &CIV_makeNodeOverlay, true);
    CIV_Dock::addNodeOverlay(transformOverlay.get());
    ASSERT_TRUE(CIV_Dock::start());
}

void
CIV_DockFixture::TearDown()
{
    // The dock goes while the viewers still run, and the messages its end has posted are delivered
    // before they stop.
    dock.reset();
    dispatch();
    CIV_Dock::stop();
    CIV_Dock::removeNodeOverlay(transformOverlay.get());
    IV_Dock::stop();
    stopDocking();
    SI_Looks::stop();
    SI_Icons::stop();
    stopDisplay();
    if (ownHelp)
        UT_PopupHelpMgr::stop();
    // The generic viewer's stop takes back the types the fixture registered.
    IV_Action::registerType();
    // Registered again so that the unregistering in CIV_Fixture::TearDown finds them.
    IV_Notify::registerType();
    transformOverlay.reset();
    CIV_Fixture::TearDown();
}

void
CIV_DockFixture::build(bool defaultLayout)
{
    state = new CIV_State(env.get());
    // The state is passed to the dock, and the fixture keeps just a plain pointer, which must not
    // be used once the dock is reset. The last argument has the opposite sense of defaultLayout.
    dock = std::make_unique<CIV_Dock>(env.get(), "compviewer1", nullptr, state, !defaultLayout);
    for (int i = 0; i < state->getNumBuffers(); ++i)
        state->setImageGenerator(new CIV_CountingViewerGenerator(state, i), i);
}

CIV_CountingViewerGenerator *
CIV_DockFixture::counter(int buffer)
{
    // Null when the buffer's generator is not a counting one.
    return dynamic_cast<CIV_CountingViewerGenerator *>(state->getImageGenerator(buffer));
}

bool
CIV_DockFixture::run(const char *label)
{
    CMD_Manager *commands = CMD_Manager::get();
    const CMD_Command *command = commands->findCommand(nullptr, label);
    if (!command)
        return false;
    // A message command is sent at once; its result never tells.
    commands->runCommand(command, dock->getAddress(), 0);
    return true;
}

void
CIV_DockFixture::send(const char *text)
{
    std::unique_ptr<MSG_Message> msg(MSG_MessageFactory::createMessage(text));
    ASSERT_TRUE(msg) << text;
    delete dock->handleMessage(msg.get());
}

const char *
CIV_WindowFixture::displayName() const
{
    return std::getenv("DISPLAY");
}

void
CIV_WindowFixture::startDisplay()
{
    const char *display = displayName();
    ASSERT_NE(display, nullptr) << "these tests need an X server (scripts/test.sh)";
    ASSERT_TRUE(UI_Event::registerType());
    // The server's start may print; the text is kept for the failure message.
    testing::internal::CaptureStdout();
    const bool started = RE_Server::start(display);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(started) << out;
    ASSERT_TRUE(RE_ImageOp::start(2));
    ASSERT_TRUE(RE_Render::start());
    ASSERT_TRUE(LO_AttrCache::start());
    ASSERT_TRUE(LO_AttributesList::start());
    ASSERT_TRUE(ICON_DefaultIconMgr::start());
}

void
CIV_WindowFixture::startDocking()
{
    ASSERT_TRUE(DOCK_Dock::start());
    // Set here but deleted in stopDisplay, so the style outlives docking, looks and icons.
    LO_RenderStyle::setCurrent(new LO_ClassicStyle());
}

void
CIV_WindowFixture::stopDocking()
{
    DOCK_Dock::stop();
}

void
CIV_WindowFixture::stopDisplay()
{
    LO_RenderStyle::deleteCurrent();
    LO_AttributesList::stop();
    LO_AttrCache::stop();
    // TearDown runs even after a failed SetUp, so the server may not have started; the parts that
    // rest on it are then skipped.
    if (RE_Server::get())
    {
        RE_Render::stop();
        RE_ImageOp::stop();
        RE_Server::stop();
    }
    UI_Event::unregisterType();
}

void
CIV_WindowFixture::TearDown()
{
    // Here top is the window's container, hiding the network of the same name in CIV_Fixture. The
    // dock belongs to its own pointer, so it leaves the container before that is destroyed. All
    // this comes before the base teardown, which stops the display.
    if (top && dock)
        top->removeChild(dock.get());
    top.reset();
    CIV_DockFixture::TearDown();
}

void
CIV_WindowFixture::openWindow(int width, int height)
{
    build(true);
    top = std::make_unique<UI_Container>(nullptr, nullptr, width, height);
    top->setWindow(new TEST_TopWindow(top->getAddress(), 0, 0, width, height));
    // The dock is added, sized and laid out before the window opens, so that it opens with its
    // contents in place.
    top->addChild(dock.get());
    dock->setGeometry(0, 0, width, height);
    top->layout();
    top->setOpen(true);
    dispatch();
}

std::vector<unsigned long>
CIV_WindowFixture::shot()
{
    Display *d = RE_Server::get()->getDisplay();
    // A redraw can post messages or bring events that change the picture again, so it is repeated
    // before the pixels are read.
    for (int i = 0; i < 3; ++i)
    {
        RE_Server::get()->processEvents();
        dispatch();
        XSync(d, False);
        refreshAll(top.get());
    }
    XSync(d, False);
    RE_Server::get()->processEvents();
    dispatch();
    // Reads the default W by H, whatever size openWindow was given.
    return readBack(d, top->getOwnWindow()->getXWindow(), W, H);
}

void
CIV_WindowFixture::refreshAll(UI_Feel *feel)
{
    // Only a widget with a window of its own is refreshed, but the walk goes down through
    // containers without one to reach windows further in.
    if (feel->getOwnWindow())
        feel->refresh(UI_REFRESH_NOW);
    if (auto *container = dynamic_cast<UI_Container *>(feel))
        for (UI_Feel *child : container->getChildren())
            refreshAll(child);
}
