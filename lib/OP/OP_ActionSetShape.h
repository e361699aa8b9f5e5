#ifndef OP_ActionSetShape_h
#define OP_ActionSetShape_h

#include "FC_Shape.h"
#include "OP_ActionParm.h"

// "setshape": replaces the shape of a parameter as a whole.
// The action owns a copy of the shape (or none), written after the
// parameter name in braces:
//     op_action setshape {mask.points} {...shape text...}
class OP_ActionSetShape : public OP_ActionParm
{
public:
    // No shape, flag false.
    explicit OP_ActionSetShape(int code);
    OP_ActionSetShape(const MSG_Address &sender, int code);
    // The shape is copied when one is given.
    OP_ActionSetShape(const MSG_Address &sender, int code, const PRM_Id &parm,
                      const FC_Shape *curve, bool flag);
    OP_ActionSetShape(const MSG_Address &sender, int code, const char *parmName,
                      const FC_Shape *curve, bool flag);
    OP_ActionSetShape(const OP_ActionSetShape &other);
    OP_ActionSetShape &operator=(const OP_ActionSetShape &other);
    ~OP_ActionSetShape() override;

    // Without a shape nothing follows the name.
    void saveToString(UT_CharString &out) const override;
    // Exactly the keyword, the name and the shape text. With another count
    // the count is reported and an action named by two words or more is
    // still made, without a shape.
    bool loadFromString(const MSG_WordList &words) override;

    // The held copy, or null.
    const FC_Shape *getShape() const { return myShape; }
    // Replaces the held copy by a copy of the shape (none for null).
    void setShape(const FC_Shape *curve);
    bool getShapeFlag() const { return myShapeFlag; }
    void setShapeFlag(bool flag) { myShapeFlag = flag; }

private:
    FC_Shape *myShape;
    bool myShapeFlag;
};

#endif
