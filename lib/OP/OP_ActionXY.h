#ifndef OP_ActionXY_h
#define OP_ActionXY_h

#include "OP_Action.h"

// "nodemove": the node's new position in the network view:
//     op_action nodemove 10 20
class OP_ActionXY : public OP_Action
{
public:
    // Position 0, 0.
    explicit OP_ActionXY(int code);
    OP_ActionXY(const MSG_Address &sender, int code);
    OP_ActionXY(const MSG_Address &sender, int code, float x, float y);
    ~OP_ActionXY() override;

    // The keyword and both numbers ("%g").
    void saveToString(UT_CharString &out) const override;
    // At least the keyword, x and y.
    bool loadFromString(const MSG_WordList &words) override;

    float getX() const { return myX; }
    float getY() const { return myY; }
    void setX(float x) { myX = x; }
    void setY(float y) { myY = y; }

private:
    float myX;
    float myY;
};

#endif
