#ifndef COPUI_NodeMenuGroupList_h
#define COPUI_NodeMenuGroupList_h

#include "UT_CharString.h"

class CMD_Command;
class OP_Operator;

// One group of the node menus: a name, an optional icon and an ordered list
// of items, each with the text a menu shows, the node type it stands for
// (none for a custom group) and the command that creates it.
class COPUI_NodeMenuGroupList
{
public:
    explicit COPUI_NodeMenuGroupList(const char *name);
    virtual ~COPUI_NodeMenuGroupList();

    COPUI_NodeMenuGroupList(const COPUI_NodeMenuGroupList &) = delete;
    COPUI_NodeMenuGroupList &operator=(const COPUI_NodeMenuGroupList &) = delete;

    // Brings in the items the list makes on its own; the base makes none.
    virtual void fill();
    virtual void clear() = 0;
    virtual void sort() = 0;
    virtual int getNumItems() const = 0;
    // Each gives null at or beyond the item count.
    virtual const char *getItemLabel(int index) const = 0;
    virtual OP_Operator *getItemOperator(int index) const = 0;
    virtual CMD_Command *getItemCommand(int index) const = 0;

    const char *getName() const { return myName.buffer() ? myName.buffer() : ""; }
    const char *getIcon() const { return myIcon.buffer() ? myIcon.buffer() : ""; }
    const char *getIconPath() const { return myIconPath.buffer() ? myIconPath.buffer() : ""; }
    // Keeps both texts; when both are given, the icon theme gets a set of
    // that name whose Normal picture is the file (its other states none).
    void setIcon(const char *icon, const char *iconPath);

private:
    UT_CharString myName;
    UT_CharString myIcon;
    UT_CharString myIconPath;
};

#endif
