/*
 * Carries a list of point indices on top of a parameter action. The two longest constructors copy
 * the list in, the others leave it empty until setPoints. Both text methods replace the base's
 * without calling it, so the parameter is not written or read here either.
 */
#include "OP_ActionShapePoints.h"

OP_ActionShapePoints::OP_ActionShapePoints(int code)
    : OP_ActionParm(code)
{
}

OP_ActionShapePoints::OP_ActionShapePoints(const MSG_Address &sender, int code)
    : OP_ActionParm(sender, code)
{
}

OP_ActionShapePoints::OP_ActionShapePoints(const MSG_Address &sender, int code,
                                           const PRM_Id &parm, const std::vector<int> &points)
    : OP_ActionParm(sender, code, parm), myPoints(points)
{
}

OP_ActionShapePoints::OP_ActionShapePoints(const MSG_Address &sender, int code,
                                           const char *parmName,
                                           const std::vector<int> &points)
    : OP_ActionParm(sender, code, parmName), myPoints(points)
{
}

OP_ActionShapePoints::~OP_ActionShapePoints() = default;

void
OP_ActionShapePoints::saveToString(UT_CharString &) const
{
}

bool
OP_ActionShapePoints::loadFromString(const MSG_WordList &)
{
    return false;
}
