#ifndef NP_Expandable_h
#define NP_Expandable_h

#include "NP_Base.h"

class OP_ActionString;
class SI_Hierarchy;
class SI_TextTitleDND;

// The base of the widgets that show a tree level of their own (lists and
// groups): the level's expanded value follows the parameter's "expanded"
// flag, and the user's folding is sent back as that flag. Entries of one
// variable list can be dragged onto each other to reorder the list; colour
// widgets take dropped colour values.
class NP_Expandable : public NP_Base
{
public:
    using NP_Base::NP_Base;
    ~NP_Expandable() override;

    void interestDeleted(UI_Object *deleted) override;
    // The base update; without a notice the level folds or unfolds as the
    // "expanded" flag says.
    void update(const OP_Notify *note) override;
    // A change of the "expanded" flag folds or unfolds the level.
    void showFlags(const OP_NotifyParmFlag &note) override;

    // Whether the widget at the source address may be dropped here; the
    // indicator is told whether the drop goes above this entry.
    virtual bool canDrop(const MSG_Address &source, int position, SI_TextTitleDND *indicator);
    virtual void drop(const MSG_Address &source);
    // A colour pick into the colour at the address: reason 3 begins an
    // interactive pick, 2 is an intermediate colour, 1 the final one.
    virtual void pickDone(const MSG_Address &color, int reason);
    virtual void pickCancelled();
    // "createitem": asks for a new item of a list; false when the text
    // names none of this widget's.
    virtual bool createItem(const OP_ActionString &action);
    virtual void dropValue(UI_Value *value);

    // Remembers the tree level and its expanded value (the level's first
    // entry's value), sets the help of the feel and listens to the value.
    void attachHierarchy(SI_Hierarchy *hierarchy, UI_Feel *helpFeel);
    SI_Hierarchy *getHierarchy() const { return myHierarchy; }
    UI_Value *getExpandedValue() const { return myExpanded; }

protected:
    // The user folded or unfolded the level.
    void expandedChanged(UI_Event *event);

private:
    // Whether the widget is an entry of a variable list, with the list and
    // the entry's index.
    bool listEntry(PRM_Base *&list, unsigned &index) const;
    bool isColorWidget() const;
    // The level folds or unfolds as the parameter's "expanded" flag says.
    void showExpanded();

    SI_Hierarchy *myHierarchy = nullptr;
    UI_Value *myExpanded = nullptr;
};

#endif
