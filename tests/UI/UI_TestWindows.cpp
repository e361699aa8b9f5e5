/*
 * Supplies two window creators that share one create function and note the flags of each open.
 * Since create is static, it finds the object to note them in through a file-wide pointer, which
 * registerAll sets and unregisterAll clears.
 */
#include "UI_TestWindows.h"

#include "UI_WindowManager.h"

namespace {

TEST_WindowTypes *theTypes = nullptr;

} // namespace

TEST_Window::TEST_Window(UI_WindowCreator *creator, const char *name, int screen)
    : UI_TopLevelWindow(name, name, creator, screen, nullptr, false)
{
    setName(name);
    auto *content = new UI_Feel(nullptr, 20, 20);
    content->setGeometry(0, 0, 20, 20);
    addChild(content);
}

bool
TEST_Window::writeLayout(int indent, UT_CharString &out)
{
    if (myFailLayout || !writeLayoutHeader(indent, out))
        return false;
    // Two blanks per level, so an indent of 2 puts the brace after four.
    for (int i = 0; i < indent; ++i)
        out.append("  ");
    out.append("}\n");
    return true;
}

bool
TEST_Window::restoreDefaultLayout()
{
    ++myDefaultLayouts;
    return true;
}

TEST_WindowTypes::TEST_WindowTypes()
    : myMulti("Test Window", "TestWin", &TEST_WindowTypes::create, 0),
      mySingle("Test Single Window", "TestOne", &TEST_WindowTypes::create,
               UI_WindowCreator::SINGLE_INSTANCE)
{
}

void
TEST_WindowTypes::registerAll()
{
    theTypes = this;
    UI_WindowManager::get()->registerCreator(&myMulti);
    UI_WindowManager::get()->registerCreator(&mySingle);
}

void
TEST_WindowTypes::unregisterAll()
{
    // The window manager may already be gone when a test cleans up.
    if (UI_WindowManager *manager = UI_WindowManager::get())
    {
        manager->unregisterCreator(&myMulti);
        manager->unregisterCreator(&mySingle);
    }
    // Another object may have registered since, and its pointer must stay.
    if (theTypes == this)
        theTypes = nullptr;
}

UI_TopLevelWindow *
TEST_WindowTypes::create(UI_WindowCreator *creator, const char *name, int screen, int openFlags)
{
    // Windows are still made when no object is registered; only the note is left out.
    if (theTypes)
        theTypes->myCalls.push_back(openFlags);
    return new TEST_Window(creator, name, screen);
}
