#ifndef DOCK_Dock_h
#define DOCK_Dock_h

#include "DOCK_ChildId.h"
#include "UI_Container.h"
#include "UT_CharString.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

class DOCK_Child;
class DOCK_ChildCreator;
class DOCK_DockCreator;
class DOCK_LayoutsMenuList;
class OS_Stream;
class SI_PromptUser;
class SI_MenuStrip;

// The contents of an editor window: the container that holds dockable views
// on its sides, in its corners and in its work area, and keeps the views it
// made under their creators' identifiers.
class DOCK_Dock : public UI_Container
{
public:
    DOCK_Dock(DOCK_DockCreator *creator, int dockType, UI_Layout *layout = nullptr,
              LO_Look *look = nullptr);
    ~DOCK_Dock() override;

    // The docking module: its error table, message types, looks, pop-up
    // help and the "Shutter" command; false at the first step that fails.
    static bool start();
    static void stop();

    DOCK_DockCreator *getDockCreator() const { return myDockCreator; }
    int getDockType() const { return myDockType; }

    void lockUpdates() { ++myUpdateLock; }
    void unlockUpdates()
    {
        if (myUpdateLock > 0)
            --myUpdateLock;
    }
    bool isUpdateLocked() const { return myUpdateLock > 0; }

    // Views and containers hold the dock's layout while they rebuild.
    void holdLayout() { ++myLayoutHold; }
    void releaseLayout()
    {
        if (myLayoutHold > 0)
            --myLayoutHold;
    }
    bool isLayoutHeld() const { return myLayoutHold > 0; }

    // Fills the menu with the dock's Window-menu entries: views docked on
    // its sides, views of its work area, each replacing the target view
    // when one is given. The base lists nothing.
    virtual void buildWindowMenu(SI_MenuStrip *menu, bool withDocked, bool withWorkAreaViews,
                                 DOCK_Child *replaceTarget);
    // A view of the creator with that identifier: the one there is for a
    // toggle creator, else a new one under a name unique in the program.
    // Null when there is no such creator or it makes no view.
    virtual DOCK_Child *findOrCreateChild(const DOCK_ChildId &id, bool withoutDefaultContents);
    // Detaches the view from wherever it sits, forgets it and deletes it.
    virtual void removeChild(DOCK_Child *view);
    using UI_Container::removeChild;

    // A view this dock made with that identifier, or null.
    DOCK_Child *findChild(const DOCK_ChildId &id) const;
    bool ownsView(const DOCK_Child *view) const;
    int getNumViews() const { return int(myViews.size()); }

    // The dock's layout entry: for a window's contents its head (name,
    // kind, the window's place, size and screen) and braces around what
    // saveChildren writes; a dock inside a view writes only that.
    bool writeLayout(int indent, UT_CharString &out) override;
    virtual bool saveChildren(int indent, UT_CharString &out, int flags);
    bool isInsideView() const;

    // Layouts of the dock's kind. restoreDefaultLayout reads the kind's
    // "Default.layout" from the layout search path, else applies the
    // built-in text; applyLayoutText reads a text into this dock, and
    // loadLayoutFile a file into the windows it names. Each holds the
    // layout while it reads, lays the window out once afterwards and shows
    // what went wrong in the error dialog; true when the text was read to
    // its end.
    virtual bool restoreDefaultLayout();
    bool applyLayoutText(const char *text);
    bool loadLayoutFile(const char *path);
    bool loadLayout(const char *name, const char *fallbackText);
    bool loadFactoryLayout();
    // The kind's built-in text: the Rest text for a secondary main window
    // (the default text when the kind has none), else the default text.
    const char *getFactoryLayout() const;
    // Saving: the dock's entry through the window manager's saver into the
    // file (which the old file stays as it was unless everything was
    // written), or into "<name>.layout" of the kind's folder of the
    // user's layouts. A refused name (empty, "." or "..", or holding "/" or
    // a control character) writes nothing. Problems go to the error dialog.
    bool saveLayout(const char *fileName);
    bool saveLayoutAs(const char *name);
    static bool isLayoutName(const char *name);
    // Where the user's layouts are saved: the per-user directory
    // "Layouts", unless another directory is set (tests keep their files
    // apart with it; null goes back to the user's own).
    static void setUserLayoutsDirectory(const char *directory);
    static bool getUserLayoutsDirectory(UT_CharString &out);
    // Asks for a name in the "Name for Layout?" prompt and saves under it.
    void promptLayoutName();
    SI_PromptUser *getLayoutPrompt() const;
    // The model of the layouts menu, made on first use; choosing an item
    // runs chooseLayout.
    DOCK_LayoutsMenuList *getLayoutsMenu();
    void chooseLayout(int index);

    // A secondary main window: its layouts are the "Rest" ones.
    bool isRestDock() const;
    enum
    {
        REST_LAYOUTS = 0x08
    };

    // The first registered creator with that identifier, or null.
    static DOCK_ChildCreator *findCreator(const DOCK_ChildId &id);
    // The identifier of the first registered creator with that tag.
    static bool findCreatorId(const char *tag, DOCK_ChildId &id);
    // The view of any dock under that name, or null.
    static DOCK_Child *findViewByName(const char *name);

private:
    using Key = std::tuple<int, int, int>;
    static Key keyOf(const DOCK_ChildId &id)
    {
        return Key(id.getDockType(), id.getKind(), id.getIndex());
    }
    void forget(DOCK_Child *view);
    // Reads a layout into this dock (nothing for a null stream), holding
    // the layout meanwhile; true when the text was read to its end.
    bool readLayout(OS_Stream *stream);
    struct LayoutState;
    LayoutState &layoutState();
    void layoutChosen(UI_Event *event);
    void layoutNamed(UI_Event *event);

    std::multimap<Key, DOCK_Child *> myViews;
    DOCK_DockCreator *myDockCreator;
    int myDockType;
    int myUpdateLock = 0;
    int myLayoutHold = 0;
    unsigned myFlags = 0;
    std::shared_ptr<LayoutState> myLayoutState;
};

#endif
