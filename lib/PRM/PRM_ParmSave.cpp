#include "PRM_Parm.h"

#include "FC_Curve.h"
#include "FC_CurveTree.h"
#include "FRD_Value.h"
#include "MSG_Address.h"
#include "MSG_Undo.h"
#include "MSG_UndoDisabled.h"
#include "MSG_UndoScope.h"
#include "OS_Printf.h"
#include "OS_Stream.h"
#include "PRM_Decl.h"
#include "PRM_DeclRange.h"
#include "PRM_LoadFixups.h"
#include "PRM_Owner.h"
#include "PRM_ParmPrivate.h"
#include "UT_CharString.h"
#include "UT_ErrorMgr.h"
#include "UT_FrameRange.h"
#include "UT_String.h"
#include "UT_Value.h"
#include "XPR_EvalContext.h"
#include "XPR_NodeParm.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

// False for a float, or a float vector with an element, that is NaN or
// infinite; every other value is finite.
bool
finiteValue(const UT_Value &value)
{
    if (value.getType() == UT_Value::FLOAT)
        return std::isfinite(value.getFloat());
    if (value.getType() == UT_Value::FLOATVEC)
        for (int i = 0, n = value.getVectorSize(); i < n; ++i)
            if (!std::isfinite(value.getFloatElement(i)))
                return false;
    return true;
}

// Every key value of the curve (the default value without keys) is finite;
// a packed curve's segment parameters are elements of its key values.
bool
finiteCurve(const FC_Curve &curve)
{
    if (!finiteValue(curve.getDefaultValue()))
        return false;
    for (unsigned k = 0; k < curve.getNumKeys(); ++k)
        if (!finiteValue(curve.getKey(k).getValue()))
            return false;
    return true;
}

} // namespace

bool
PRM_Parm::save(int indent, OS_Stream &stream, const PRM_Base *root, bool force,
               const char *prefix)
{
    if (shouldSave(nullptr, force) == 0 || !myCurve)
        return true;
    UT_CharString name(prefix);
    getPath(name, root);
    if (hasMenu() && myCurve->getNumKeys() == 0)
    {
        const PRM_NameList *items = getMenuItems();
        int index = -1;
        if (items && wholeNumber(myCurve->getDefaultValue().getFloat(), index) && index >= 0 && size_t(index) < items->size())
        {
            UT_CharString quoted;
            UTquoteString(quoted, (*items)[size_t(index)].getName().buffer());
            stream.indent(indent) << name;
            writeFlags(stream);
            stream << ": " << quoted << ";\n";
            return !stream.getError();
        }
    }
    stream.indent(indent) << name;
    writeFlags(stream);
    stream << ": ";
    myCurve->write(stream);
    stream << ";\n";
    return !stream.getError();
}

PRM_Base *
PRM_Parm::clone(PRM_OwnerList *owners, PRM_Base *parent) const
{
    return new PRM_Parm(owners, parent, *this);
}

void
PRM_Parm::saveForUndo()
{
    saveUndo(VALUE_CHANGED, theFrameOne);
    announceFlags();
}

bool
PRM_Parm::load(const FRD_Value &item, PRM_LoadFixups *fixups)
{
    bool ok = false;
    // A menu is written as its item's name, or as a curve once it has keys.
    if (!hasMenu() || item.getNumChildren() > 1)
    {
        FC_Curve *curve = FCcurveFromTree(item, myValueType);
        // A NaN or an infinity in the text is refused, and so is a number
        // an integer parameter cannot hold: the value stays.
        std::string problem;
        if (curve && !finiteCurve(*curve))
            problem = "is not a finite number";
        else if (curve)
            problem = wholeNumberProblem(*curve);
        if (curve && problem.empty())
            problem = sizeProblem(*curve);
        if (!problem.empty())
        {
            delete curve;
            curve = nullptr;
            if (fixups)
                fixups->setRefusal(problem.c_str());
        }
        if (curve)
        {
            if (!myCurve)
                myCurve = new FC_Curve(myValueType);
            *myCurve = *curve;
            delete curve;
            ok = true;
        }
    }
    else if (item.getNumChildren() <= 1)
    {
        // A menu item by name (any case) or an index.
        const FRD_Value &node = item.getNumChildren() == 1 ? item.getChild(0) : item;
        int index = findItem(getMenuItems(), node.getCText(), true);
        float number = 0.0f;
        if (index >= 0 || UTparseInt(node.getCText(), &index))
            ok = setValue(UT_Value(index), theFrameOne, true, true);
        // A number that no index stands for is refused as such.
        else if (fixups && UTparseFloat(node.getCText(), &number) &&
                 !wholeNumber(number, index))
            fixups->setRefusal(std::isinf(number) ? "is not a finite number"
                                                  : noWholeNumberProblem(number).c_str());
    }
    markSetDuringLoad();
    notifyChanged(VALUE_CHANGED, 0, UTfullFrameRange);
    return ok;
}

void
PRM_Parm::getLabel(UT_CharString &out) const
{
    if (getBaseType() == PRM_TYPE_STRING && (getDecl()->getFlags() & PRM_FLAG_LABEL_IS_VALUE))
    {
        out.clear();
        getString(out, theFrameOne);
        return;
    }
    PRM_Base::getLabel(out);
}
