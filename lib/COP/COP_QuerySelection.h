#ifndef COP_QuerySelection_h
#define COP_QuerySelection_h

#include "COP_Query.h"
#include "OP_Selection.h"

class OP_ReturnTarget;

// "createsubnet": make a new group in the receiving network out of the
// selected children and answer with it. It has no text form beyond its
// sub-type name.
class COP_QuerySelection : public COP_Query
{
public:
    // The reply: the address of the group made.
    using Reply = OP_ReturnTarget;

    // An empty selection.
    explicit COP_QuerySelection(int code);
    // Copies the selection.
    COP_QuerySelection(const MSG_Address &sender, int code, const OP_Selection &selection);
    ~COP_QuerySelection() override;

    // Never read from text.
    bool loadFromString(const MSG_WordList &words) override;

    const OP_Selection &getSelection() const { return mySelection; }
    void setSelection(const OP_Selection &selection) { mySelection = selection; }

private:
    OP_Selection mySelection;
};

#endif
