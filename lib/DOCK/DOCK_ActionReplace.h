#ifndef DOCK_ActionReplace_h
#define DOCK_ActionReplace_h

#include "DOCK_Action.h"
#include "DOCK_ChildId.h"

// child_replace: puts a view of a creator in place of the source view. Text:
// the keyword, the creator's tag and, when set, the source's address. A
// view that receives one without a source names itself (on a clone).
class DOCK_ActionReplace : public DOCK_Action
{
public:
    explicit DOCK_ActionReplace(int subType, const DOCK_ChildId &child = DOCK_ChildId(),
                                const MSG_Address &source = MSG_Address());
    DOCK_ActionReplace(const MSG_Address &sender, int subType, const DOCK_ChildId &child,
                       const MSG_Address &source);
    DOCK_ActionReplace(const DOCK_ActionReplace &other);
    ~DOCK_ActionReplace() override;

    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;
    DOCK_ActionReplace *clone() const override;

    const DOCK_ChildId &getChild() const { return myChild; }
    void setChild(const DOCK_ChildId &child) { myChild = child; }
    const MSG_Address &getSource() const { return mySource; }
    void setSource(const MSG_Address &source) { mySource = source; }

private:
    DOCK_ChildId myChild;
    MSG_Address mySource;
};

#endif
