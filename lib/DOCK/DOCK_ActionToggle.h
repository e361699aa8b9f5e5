#ifndef DOCK_ActionToggle_h
#define DOCK_ActionToggle_h

#include "DOCK_Action.h"
#include "DOCK_ChildId.h"

// child_toggle: opens the view of a creator when the dock has none open,
// closes it otherwise. Text: the keyword and the creator's tag.
class DOCK_ActionToggle : public DOCK_Action
{
public:
    explicit DOCK_ActionToggle(int subType, const DOCK_ChildId &child = DOCK_ChildId());
    DOCK_ActionToggle(const MSG_Address &sender, int subType, const DOCK_ChildId &child);
    DOCK_ActionToggle(const DOCK_ActionToggle &other);
    ~DOCK_ActionToggle() override;

    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;
    DOCK_Action *clone() const override;

    const DOCK_ChildId &getChild() const { return myChild; }
    void setChild(const DOCK_ChildId &child) { myChild = child; }

private:
    DOCK_ChildId myChild;
};

#endif
