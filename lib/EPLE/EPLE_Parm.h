#ifndef EPLE_Parm_h
#define EPLE_Parm_h

#include "EPLE_Changes.h"
#include "PRM_Id.h"
#include "COPUI_GroupEditorRow.h"

class EPLE_ParmTitle;
class EPLE_State;
class UI_Action;
class UI_Event;
class UI_Value;

// One entry of the extra-parameter editor: a row with its editable name,
// a selected flag and, for an entry of an existing extra parameter, that
// parameter's id. Subclasses add their controls after the name.
class EPLE_Parm : public COPUI_GroupEditorRow
{
public:
    // Without an existing parameter when existing is false. The name width
    // is the list's, shared by all names.
    EPLE_Parm(EPLE_State *state, const char *name, bool existing, const PRM_Id &parm,
              UI_Value *nameWidth);
    ~EPLE_Parm() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    using SI_Container::getName;
    UI_Value *getName() const { return myName; }
    UI_Value *getNameWidth() const { return myNameWidth; }
    EPLE_ParmTitle *getTitle() const { return myTitle; }
    bool isExisting() const { return myExisting; }
    const PRM_Id &getParm() const { return myParm; }

    // Another entry of the same list dropped on this one: the list moves
    // its selected entries here.
    using SI_Container::dropped;
    virtual bool dropped(EPLE_Parm *other);
    // What the entry wants the group to have, for the changes OK sends.
    virtual void describe(EPLE_Changes::Entry &out) const;

protected:
    // The name field; subclasses add their controls after calling it.
    virtual void buildContents();
    // The name of an existing parameter's entry is kept unique.
    void nameChanged(UI_Event *event);

    EPLE_State *myState;

private:
    // A delete request goes to the parent list; without one it goes on.
    bool onDelete(const UI_Action &action);
    static const MSG_Handlers<EPLE_Parm> theHandlers;

    UI_Value *myName;
    UI_Value *myNameWidth;
    EPLE_ParmTitle *myTitle = nullptr;
    bool myExisting;
    PRM_Id myParm;
};

#endif
