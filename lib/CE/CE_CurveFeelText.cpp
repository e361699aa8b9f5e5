// Setting the value curve feel's curve from a parameter line of a curve
// file. The line is parsed by the project-file grammar into a value tree,
// which the curve reader turns into one curve; that curve is sent to the
// node as any edit is. The line never reaches the node's own reader, so a
// text cannot set any other parameter of the node.

#include "CE_CurveFeel.h"

#include "CE_CurveLineReader.h"
#include "FC_CurveTree.h"
#include "FRD_NodeReader.h"
#include "FRD_Reader.h"
#include "FRD_Value.h"
#include "OP_Node.h"
#include "PRM_Parm.h"
#include "UT_ErrorMgr.h"
#include "UT_StrStream.h"
#include "UT_Value.h"

#include <memory>
#include <string>

namespace
{

void
report(const std::string &text)
{
    UT_ErrorMgr::get()->addCommonAbort<UT_COMMON_TEXT>(text.c_str());
}

} // namespace

bool
CE_CurveFeel::setFromText(const char *line)
{
    if (!getNode())
        return false;
    CE_CurveLineReader reader;
    const bool parsed = reader.readLine(line);
    // The message names the curve as the chooser does: node.parameter.
    OP_Node *node = getNode();
    const std::string name = std::string(node->getName().buffer() ? node->getName().buffer() : "") +
                             "." + getCurveName();
    if (!parsed)
        return true;
    const FRD_Value *value = reader.getSingleValue();
    if (!value)
    {
        report("Curve \"" + name + "\": the text is not one curve");
        return true;
    }
    PRM_Parm *parm = getParm();
    const int type = parm ? parm->getValueType() : myCurve.getValueType();
    std::unique_ptr<FC_Curve> curve(FCcurveFromTree(*value, type));
    if (!curve)
    {
        report("Curve \"" + name + "\": the text does not read as a curve");
        return true;
    }
    takeCurve(*curve, false);
    return true;
}
