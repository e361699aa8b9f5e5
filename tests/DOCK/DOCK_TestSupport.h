#ifndef DOCK_TestSupport_h
#define DOCK_TestSupport_h

// What the docking tests share: the toolkit's message fixture with the
// command manager started and the two dock message types registered.

#include "DOCK_ChildId.h"
#include "UI_TestSupport.h"

class MSG_Message;

// The identifier a toggle or replace action carries; (-1, -1, -1) for
// any other message.
DOCK_ChildId DOCKtoggledChild(const MSG_Message &msg);

class DOCK_Fixture : public UI_Fixture
{
protected:
    void SetUp() override;
    void TearDown() override;
};

#include "DOCK_Dock.h"

class DOCK_Child;
class DOCK_ChildCreator;
class DOCK_TiledWorkArea;

// The creators' function of the test kinds: a plain view named as made.
DOCK_Child *DOCKmakeTestView(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                             bool flag);

// A dock kind of the tests alone: a tool area, a strip, two kinds of
// work-area views and a corner view, over a tiled work area that stands
// left to right.
class DOCK_TestBedDock : public DOCK_Dock
{
public:
    enum
    {
        TYPE = 9
    };
    DOCK_TestBedDock();
    ~DOCK_TestBedDock() override;

    DOCK_TiledWorkArea *getWorkArea() const { return myWorkArea; }
    // A new work-area view of the first (or second) kind, not yet placed.
    DOCK_Child *makeView(bool second = false);

    // The creators of the kind; registered while a fixture runs.
    static DOCK_ChildCreator &toolCreator();
    static DOCK_ChildCreator &stripCreator();
    static DOCK_ChildCreator &viewCreator();
    static DOCK_ChildCreator &otherViewCreator();
    // A corner view, top-left by default.
    static DOCK_ChildCreator &cornerCreator();
    static void registerCreators();
    static void unregisterCreators();

private:
    DOCK_TiledWorkArea *myWorkArea;
};

#endif

#include "DOCK_Dock.h"
#include "SI_TestSupport.h"

#include <vector>

// A dock that keeps a copy of every docking and window request it gets.
class DOCK_RecordingDock : public DOCK_Dock
{
public:
    DOCK_RecordingDock() : DOCK_Dock(nullptr, 5) {}
    ~DOCK_RecordingDock() override;
    MSG_Message *handleMessage(MSG_Message *msg) override;
    void clear();
    void buildWindowMenu(SI_MenuStrip *menu, bool withDocked, bool withWorkAreaViews,
                         DOCK_Child *replaceTarget) override;

    // The window menus asked for: (withDocked, withWorkAreaViews, target).
    struct MenuRequest
    {
        bool docked, views;
        DOCK_Child *target;
    };
    std::vector<MenuRequest> menus;

    // Texts of what arrived (type word and text; internal actions by
    // keyword), with the copies kept for their fields.
    std::vector<std::string> texts;
    std::vector<MSG_Message *> kept;
};

// The widget fixture with the command manager, the dock message types,
// the docking attribute sets and looks.
class DOCK_ViewFixture : public SI_WidgetFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
};
