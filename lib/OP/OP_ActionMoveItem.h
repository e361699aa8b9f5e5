#ifndef OP_ActionMoveItem_h
#define OP_ActionMoveItem_h

#include "OP_Action.h"

// "moveinput", "moveoutput" and "nodemoveextraparm": move one item of an
// ordered list (the node's inputs, outputs or extra parameters) from one
// position to another. Built in code only: it has no text form, and no
// text makes it.
class OP_ActionMoveItem : public OP_Action
{
public:
    // From 0 to 0.
    explicit OP_ActionMoveItem(int code);
    OP_ActionMoveItem(const MSG_Address &sender, int code, int from, int to);
    ~OP_ActionMoveItem() override;

    // Writes nothing.
    void saveToString(UT_CharString &out) const override;
    // Refuses every text, without a report.
    bool loadFromString(const MSG_WordList &words) override;

    int getFrom() const { return myFrom; }
    void setFrom(int from) { myFrom = from; }
    int getTo() const { return myTo; }
    void setTo(int to) { myTo = to; }

private:
    int myFrom;
    int myTo;
};

#endif
