/*
 * Owns a private copy of a shape and replaces it as a whole, through the setter, by assignment or
 * from text. It uses the same text helpers as the curve actions, with the shape following the
 * parameter name. The flag is copied with the action but neither saved nor loaded.
 */
#include "OP_ActionSetShape.h"

#include "OP_CurveText.h"

static FC_Shape *
copyShape(const FC_Shape *curve)
{
    // Null stays null, so callers need no check of their own before copying.
    return curve ? new FC_Shape(*curve) : nullptr;
}

OP_ActionSetShape::OP_ActionSetShape(int code)
    : OP_ActionParm(code), myShape(nullptr), myShapeFlag(false)
{
}

OP_ActionSetShape::OP_ActionSetShape(const MSG_Address &sender, int code)
    : OP_ActionParm(sender, code), myShape(nullptr), myShapeFlag(false)
{
}

OP_ActionSetShape::OP_ActionSetShape(const MSG_Address &sender, int code, const PRM_Id &parm,
                                     const FC_Shape *curve, bool flag)
    : OP_ActionParm(sender, code, parm), myShape(copyShape(curve)), myShapeFlag(flag)
{
}

OP_ActionSetShape::OP_ActionSetShape(const MSG_Address &sender, int code,
                                     const char *parmName, const FC_Shape *curve, bool flag)
    : OP_ActionParm(sender, code, parmName), myShape(copyShape(curve)), myShapeFlag(flag)
{
}

OP_ActionSetShape::OP_ActionSetShape(const OP_ActionSetShape &other)
    : OP_ActionParm(other), myShape(copyShape(other.myShape)), myShapeFlag(other.myShapeFlag)
{
}

OP_ActionSetShape &
OP_ActionSetShape::operator=(const OP_ActionSetShape &other)
{
    // Self-assignment has nothing to copy. For two different actions the base part, the shape and
    // the flag are all taken over.
    if (this != &other)
    {
        OP_ActionParm::operator=(other);
        setShape(other.myShape);
        myShapeFlag = other.myShapeFlag;
    }
    return *this;
}

OP_ActionSetShape::~OP_ActionSetShape()
{
    delete myShape;
}

void
OP_ActionSetShape::setShape(const FC_Shape *curve)
{
    if (curve == myShape)
        return;
    FC_Shape *copy = copyShape(curve);
    // Deleting null does nothing, so an action without a shape needs no special case. The new copy
    // already exists at this point.
    delete myShape;
    myShape = copy;
}

void
OP_ActionSetShape::saveToString(UT_CharString &out) const
{
    OP_ActionParm::saveToString(out);
    OPsaveCurveText(myShape, out);
}

bool
OP_ActionSetShape::loadFromString(const MSG_WordList &words)
{
    bool named = OP_ActionParm::loadFromString(words);
    // The helper gets the member itself, the words and the name result, and its return value
    // decides whether the load succeeds. The lambda tells it how to create a shape.
    return OPloadCurveText(myShape, reader(words), named,
                           [] { return new FC_Shape(0); });
}
