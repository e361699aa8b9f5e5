#ifndef OP_ActionShapePoints_h
#define OP_ActionShapePoints_h

#include "OP_ActionParm.h"

#include <vector>

// Names points of a shape parameter by index, for the shape parameter to
// act on. Its code has no keyword: built in code only, it has no text form
// and no text makes it.
class OP_ActionShapePoints : public OP_ActionParm
{
public:
    // No points.
    explicit OP_ActionShapePoints(int code);
    OP_ActionShapePoints(const MSG_Address &sender, int code);
    OP_ActionShapePoints(const MSG_Address &sender, int code, const PRM_Id &parm,
                         const std::vector<int> &points);
    OP_ActionShapePoints(const MSG_Address &sender, int code, const char *parmName,
                         const std::vector<int> &points);
    ~OP_ActionShapePoints() override;

    // Writes nothing.
    void saveToString(UT_CharString &out) const override;
    // Refuses every text, without a report.
    bool loadFromString(const MSG_WordList &words) override;

    const std::vector<int> &getPoints() const { return myPoints; }
    void setPoints(const std::vector<int> &points) { myPoints = points; }

private:
    std::vector<int> myPoints;
};

#endif
