/*
 * Sets up and takes down the services the docking tests run on, and supplies two docks for them.
 * The fixtures start the command manager, message types and creator list on top of their base
 * fixture and stop them in reverse. The recording dock intercepts docking and window requests,
 * keeping a text and a clone of each, and leaves other messages to the real dock. The test-bed
 * dock works for real over a tiled work area, with views made by its static creators, which a test
 * registers before use and unregisters afterwards.
 */
#include "DOCK_TestSupport.h"

#include "CMD_Manager.h"
#include "DOCK_Action.h"
#include "DOCK_ActionReplace.h"
#include "DOCK_ActionToggle.h"
#include "DOCK_AttributesList.h"
#include "DOCK_InternalActionXYEdge.h"
#include "DOCK_Looks.h"
#include "DOCK_MoverButton.h"
#include "DOCK_Child.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_ChildCreatorList.h"
#include "DOCK_CornerChild.h"
#include "DOCK_Error.h"
#include "DOCK_TiledWorkArea.h"
#include "UI_WindowAction.h"
#include "UI_WindowActionTarget.h"

DOCK_ChildId
DOCKtoggledChild(const MSG_Message &msg)
{
    if (auto *toggle = dynamic_cast<const DOCK_ActionToggle *>(&msg))
        return toggle->getChild();
    if (auto *replace = dynamic_cast<const DOCK_ActionReplace *>(&msg))
        return replace->getChild();
    return DOCK_ChildId(-1, -1, -1);
}

void
DOCK_Fixture::SetUp()
{
    UI_Fixture::SetUp();
    // A failed ASSERT leaves SetUp at once, so the steps after it are not run.
    ASSERT_TRUE(CMD_Manager::start());
    ASSERT_TRUE(DOCK_Action::registerTypes());
    DOCK_ChildCreatorList::start();
}

void
DOCK_Fixture::TearDown()
{
    DOCK_ChildCreatorList::stop();
    DOCK_Action::unregisterTypes();
    CMD_Manager::stop();
    UI_Fixture::TearDown();
}

DOCK_RecordingDock::~DOCK_RecordingDock()
{
    clear();
}

void
DOCK_RecordingDock::clear()
{
    // The clones are owned here through raw pointers, so they must be deleted before the list is
    // emptied. Emptying texts with it keeps the two lists in step: texts[i] describes kept[i]. The
    // menu requests stay.
    for (MSG_Message *msg : kept)
        delete msg;
    kept.clear();
    texts.clear();
}

MSG_Message *
DOCK_RecordingDock::handleMessage(MSG_Message *msg)
{
    if (auto *action = dynamic_cast<DOCK_Action *>(msg))
    {
        texts.push_back(UImessageText(*action));
        // Only a clone is kept, so the record does not depend on how long the sender's message
        // lives. The null return means there is no reply.
        kept.push_back(action->clone());
        return nullptr;
    }
    if (auto *internal = dynamic_cast<DOCK_InternalAction *>(msg))
    {
        // Internal actions have no text form, so the sub-type keyword is used instead of the
        // message text.
        texts.push_back(std::string("dock_internal_action ") + internal->getSubTypeKeyword());
        kept.push_back(internal->clone());
        return nullptr;
    }
    if (auto *window = dynamic_cast<UI_WindowAction *>(msg))
    {
        texts.push_back(std::string("ui_window_action ") + window->getTypeKeyword());
        kept.push_back(window->clone());
        return nullptr;
    }
    return DOCK_Dock::handleMessage(msg);
}

void
DOCK_ViewFixture::SetUp()
{
    SI_WidgetFixture::SetUp();
    // Fatal failures in the base SetUp do not stop this one by themselves, and the steps below
    // build on it.
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(CMD_Manager::start());
    ASSERT_TRUE(DOCK_Action::registerTypes());
    ASSERT_TRUE(DOCK_Error::registerTable());
    ASSERT_TRUE(DOCK_AttributesList::start());
    ASSERT_TRUE(DOCK_Looks::start());
    DOCK_ChildCreatorList::start();
}

void
DOCK_ViewFixture::TearDown()
{
    DOCK_ChildCreatorList::stop();
    // The mover button has no matching start in SetUp, but it is stopped here while the looks and
    // attributes still exist.
    DOCK_MoverButton::stop();
    DOCK_Looks::stop();
    DOCK_AttributesList::stop();
    DOCK_Action::unregisterTypes();
    CMD_Manager::stop();
    SI_WidgetFixture::TearDown();
}

void
DOCK_RecordingDock::buildWindowMenu(SI_MenuStrip *, bool withDocked, bool withWorkAreaViews,
                                    DOCK_Child *replaceTarget)
{
    // Notes the request and adds nothing to the menu it was given.
    menus.push_back({withDocked, withWorkAreaViews, replaceTarget});
}

// ---------------------------------------------------------------------------
// The test-bed dock

DOCK_Child *
DOCKmakeTestView(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, bool)
{
    auto *view = new DOCK_Child(creator, name, dock, nullptr);
    view->setName(name);
    return view;
}

namespace {

DOCK_Child *
makeTestCorner(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, bool)
{
    auto *view = new DOCK_CornerChild(creator, name, dock, nullptr);
    view->setName(name);
    return view;
}

typedef DOCK_ChildCreator C;

} // namespace

DOCK_ChildCreator &
DOCK_TestBedDock::toolCreator()
{
    // A local static is built on the first call and keeps one address from then on, so registering
    // and unregistering pass the same pointer. The other creators below work the same way.
    static C theCreator("Test Tools", "testtools", DOCK_ChildId(TYPE, 0, 0), C::DOCKABLE,
                        &DOCKmakeTestView);
    return theCreator;
}

DOCK_ChildCreator &
DOCK_TestBedDock::stripCreator()
{
    static C theCreator("Test Bar", "testbar", DOCK_ChildId(TYPE, 2, 1), C::DOCKABLE,
                        &DOCKmakeTestView);
    return theCreator;
}

DOCK_ChildCreator &
DOCK_TestBedDock::viewCreator()
{
    // Flags are 0 here, without the DOCKABLE of the tool area and the strip. The identifier
    // differs from the other view's in its last number only, 2 against 3.
    static C theCreator("Test View", "testview", DOCK_ChildId(TYPE, 3, 2), 0,
                        &DOCKmakeTestView);
    return theCreator;
}

DOCK_ChildCreator &
DOCK_TestBedDock::otherViewCreator()
{
    static C theCreator("Other View", "otherview", DOCK_ChildId(TYPE, 3, 3), 0,
                        &DOCKmakeTestView);
    return theCreator;
}

DOCK_ChildCreator &
DOCK_TestBedDock::cornerCreator()
{
    // The default side is packed into the flags, shifted up by SIDE_SHIFT; the 5 stands for
    // top-left.
    static C theCreator("Test Corner", "testcorner", DOCK_ChildId(TYPE, 1, 4),
                        C::DOCKABLE | C::NO_TITLE_BAR | (5u << C::SIDE_SHIFT), &makeTestCorner);
    return theCreator;
}

void
DOCK_TestBedDock::registerCreators()
{
    DOCK_ChildCreator::registerCommands(&toolCreator());
    DOCK_ChildCreator::registerCommands(&stripCreator());
    DOCK_ChildCreator::registerCommands(&viewCreator());
    DOCK_ChildCreator::registerCommands(&otherViewCreator());
    DOCK_ChildCreator::registerCommands(&cornerCreator());
}

void
DOCK_TestBedDock::unregisterCreators()
{
    // Taken off in the reverse of the order they were registered.
    DOCK_ChildCreator::unregisterCommands(&cornerCreator());
    DOCK_ChildCreator::unregisterCommands(&otherViewCreator());
    DOCK_ChildCreator::unregisterCommands(&viewCreator());
    DOCK_ChildCreator::unregisterCommands(&stripCreator());
    DOCK_ChildCreator::unregisterCommands(&toolCreator());
}

DOCK_TestBedDock::DOCK_TestBedDock()
    : DOCK_Dock(TYPE, "testbed", nullptr, nullptr, 0, nullptr,
                new DOCK_TiledWorkArea(nullptr, false))
{
    // The work area is created in the base initializer, before this dock can be handed to it, so
    // it starts with a null dock and is given one here. The base getter is named in full because
    // this class's own getWorkArea() returns myWorkArea, which is not set yet. The cast relies on
    // the object passed to the base being a DOCK_TiledWorkArea.
    myWorkArea = static_cast<DOCK_TiledWorkArea *>(DOCK_Dock::getWorkArea());
    myWorkArea->setDock(this);
}

DOCK_TestBedDock::~DOCK_TestBedDock() = default;

DOCK_Child *
DOCK_TestBedDock::makeView(bool second)
{
    return findOrCreateChild((second ? otherViewCreator() : viewCreator()).getId(), false);
}
