#ifndef IV_DockAreaTools_h
#define IV_DockAreaTools_h

#include "IV_DockChild.h"

#include <vector>

class DOCK_ChildCreator;
class IV_Tool;
class SI_Container;
class SI_Expandable;
class UI_Event;
class UI_Value;

// "Viewer Tools": a scrolled column of folding sections, one per tool under
// its creator's label, separated by lines. The tools' expanded states are
// the area's layout state. When the area goes, tools whose creator keeps
// them are handed back to the dock, the others are deleted with it.
class IV_DockAreaTools : public IV_DockChild
{
public:
    IV_DockAreaTools(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock);
    ~IV_DockAreaTools() override;

    // The area's creator, made by the viewer dock's start; null otherwise.
    static DOCK_ChildCreator *getCreator();
    static bool makeCreator();
    static void deleteCreator();

    // Wraps the tool in a section, first (with a separator after it) or
    // last (after a separator), and registers the tool's named values in
    // the dock's holders until the area goes.
    void addTool(IV_Tool *tool, bool atTop);
    // The column of sections and separators.
    SI_Container *getColumn() const { return myColumn; }
    const std::vector<IV_Tool *> &getTools() const { return myTools; }

    bool hasState() const override;
    bool saveState(int indent, UT_CharString &out, int flag) override;
    void updateChildBar() override;
    // Lays the area out, then widens its docking area when the column is
    // wider than the room it is shown in: the sections are read whole and
    // never scrolled sideways.
    void layout() override;

private:
    IV_DockAreaTools(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                     SI_Container *column);
    void build();
    // Asks the docking area for the room the column lacks across.
    void widenToColumn();
    // The scroll area's sideways range changed (a section folded open, a
    // tool grew): when the column no longer fits, the area is laid out
    // again, which widens it.
    void onScrollRange(UI_Event *event);
    UI_Value *scrollRangeX() const;

    SI_Container *myColumn;
    std::vector<IV_Tool *> myTools;
    // Each section with its open-state value, which the area owns.
    std::vector<std::pair<SI_Expandable *, UI_Value *>> mySections;
    bool myBuilt = false;
};

#endif
