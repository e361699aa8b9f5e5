/*
 * Turns the node's size settings into one scaling matrix and, from it, the image size and the
 * processing step. Both computeFullSize and cook go through getResizeMatrix, so the frame reported
 * and the pixels drawn rest on the same factors. The factors come from the reference on input 1
 * when one is connected, else from the "size" parameter. A failure to get the matrix stops either
 * caller, and cook remembers the last one it printed so that repeated cooks don't repeat the line.
 */
#include "COP_Resize.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "IM_Scale.h"
#include "MSG_UndoDisabled.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "OS_Printf.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_Matrix3.h"
#include "UT_PopupHelpEntry.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"resize", "", ""},
    {"resize.size", "", "New size"},
    {"resize.size.width", "", "Width of output image in pixels or percentage of input"},
    {"resize.size.height", "", "Height of output image in pixels or percentage of input"},
    {"resize.fit", "", ""},
    {"resize.filtops", "", "What kind of filtering to use"},
    {nullptr, nullptr, nullptr},
};

// The size is a factor of input 0's size, so the panel shows it in the
// input's pixels (0x1000: the scaling uses input 0's size), as the crop's.
const unsigned theSizeFlags = PRM_FLAG_ANIMATE | 0x1000u;

// Printed as the resize operation always did, and reported on the node
// too so that a render that fails says why.
void
reportFailure(const COP_Node &node, const char *text)
{
    OSprintf("%s\n", text);
    node.addError(COP_Error::TEXT, text);
}

} // namespace

COP_Resize::COP_Resize(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_FilterOp(name, parent, op)
{
    MSG_UndoDisabled off;
    updateParmFlags();
}

COP_Resize::~COP_Resize() = default;

const char *
COP_Resize::getInputLabel(unsigned index) const
{
    return index == 0 ? "Input Image" : "Reference Image";
}

void
COP_Resize::updateParmFlags()
{
    COP_FilterOp::updateParmFlags();
    if (findParm("size"))
        setParmFlag("size", PRM_Base::FLAG_ENABLED, getInputNode(1) == nullptr);
}

bool
COP_Resize::getResizeMatrix(UT_Matrix3 &matrix, const IM_Context &context, bool forFullSize)
{
    int w0 = 0, h0 = 0;
    if (!getInputFullSize(w0, h0, context, 0))
        return false;
    float sx = 1.0f, sy = 1.0f;
    if (getInputNode(1))
    {
        int w1 = 0, h1 = 0;
        if (!getInputFullSize(w1, h1, context, 1))
            return false;
        // Each axis gets its own factor, so without "fit" the picture is stretched to the
        // reference: 1024 x 512 against 512 x 512 gives 0.5 and 1.
        sx = float(w1) / float(w0);
        sy = float(h1) / float(h0);
    }
    else
    {
        std::vector<UT_Value> size;
        if (!evalList("size", size, context.getFrame()) || size.size() < 2)
        {
            addError(COP_Error::PARM_VALUE);
            return false;
        }
        sx = COP_ParmStd::getFloatValue(size[0]);
        sy = COP_ParmStd::getFloatValue(size[1]);
    }
    // The result must be a real image that floats can still address:
    // refused here, with the node's name, before anything is written.
    const double resultWidth = std::ceil(double(sx) * w0), resultHeight = std::ceil(double(sy) * h0);
    // Written as a negated test so that NaN fails too: an input of width 0 beside a real reference
    // gives an infinite factor, and infinity times 0 is NaN, for which each of these comparisons
    // is false.
    if (!(resultWidth >= 1.0 && resultWidth <= MAX_COORDINATE && resultHeight >= 1.0 &&
          resultHeight <= MAX_COORDINATE))
    {
        char text[256];
        std::snprintf(text, sizeof(text),
                      "Invalid size in '%s': %g x %g pixels is not between 1 and %d on each side",
                      getName().buffer(), double(sx) * w0, double(sy) * h0, int(MAX_COORDINATE));
        addError(COP_Error::TEXT, text);
        return false;
    }
    UT_Value fit(0);
    // "fit" stays 0 for the full size: the fit branch below asks for the full size itself, and
    // computeFullSize is the caller that passes forFullSize as true.
    if (!forFullSize && !evalValue("fit", fit, context.getFrame()))
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    if (!COP_ParmStd::isOn(fit))
    {
        matrix.scale(sx, sy);
        return checkTransform(matrix, w0, h0);
    }
    int width = 0, height = 0;
    if (!getFullSize(width, height, context))
        return false;
    // The smaller factor keeps the whole picture inside the frame. With 1024 x 512 fitted into 512
    // x 512, m is 0.5, the scaled picture is 512 x 256 and the shift is 0 in x and (512 - 256) / 2
    // = 128 in y.
    const float m = std::min(sx, sy);
    matrix.scale(m, m);
    float x = float(w0), y = float(h0);
    // Done before the translation joins the matrix, because x and y must be the scaled size alone.
    matrix.transform(x, y);
    matrix.translate((float(width) - std::ceil(x)) * 0.5f, (float(height) - std::ceil(y)) * 0.5f);
    return checkTransform(matrix, w0, h0);
}

bool
COP_Resize::computeFullSize(int &width, int &height, const IM_Context &context)
{
    if (isDisabled() || context.getReferenceKind() != IM_Context::OUTPUT ||
        context.getReferenceIndex() != 0)
        return COP_FilterOp::computeFullSize(width, height, context);
    // With a reference the frame is the reference's, even when "fit" leaves part of it uncovered,
    // so no matrix is needed.
    if (getInputNode(1))
        return getInputFullSize(width, height, context, 1);
    int w = 0, h = 0;
    UT_Matrix3 matrix;
    if (!getInputFullSize(w, h, context, 0) || !getResizeMatrix(matrix, context, true))
        return false;
    float x = float(w), y = float(h);
    // The matrix is a plain scale here, so the transformed corner is the size: 1001 x 500 at 0.5
    // gives 500.5 x 250, rounded up to 501 x 250.
    matrix.transform(x, y);
    width = int(std::ceil(x));
    height = int(std::ceil(y));
    return true;
}

EXEC_ProcessNode *
COP_Resize::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    EXEC_ProcessNode *input = getInputOp(0, context, list);
    if (!input)
        return nullptr;
    UT_Matrix3 matrix;
    if (!getResizeMatrix(matrix, context, false))
    {
        // The same failure for the same frame and size is printed once.
        std::vector<UT_Value> size;
        // The key is the frame followed by the size values; a size that can't be evaluated leaves
        // the frame alone in it.
        std::vector<float> key{float(context.getFrame())};
        {
            // This second evaluation serves only the key, so its errors are muted; getResizeMatrix
            // has already reported its own.
            UT_QuietErrors quiet;
            if (evalList("size", size, context.getFrame()))
                for (const UT_Value &v : size)
                    key.push_back(COP_ParmStd::getFloatValue(v));
        }
        // On a repeat the node still gets its error; just the printed line is dropped.
        if (myFailurePrinted && key == myFailureKey)
            addError(COP_Error::TEXT, "Couldn't get transform");
        else
            reportFailure(*this, "Couldn't get transform");
        myFailurePrinted = true;
        myFailureKey = key;
        return nullptr;
    }
    // Cleared as soon as the matrix is had, so a later transform failure prints again even at the
    // same frame and size.
    myFailurePrinted = false;
    FilterSettings settings;
    if (!getFilterSettings(*this, context, matrix, settings))
    {
        reportFailure(*this, "Couldn't get filter info");
        return nullptr;
    }
    IM_Scale *op = IM_Scale::create(settings.mode, settings.kernel, settings.window,
                                    settings.blur, settings.mitchellB, settings.mitchellC,
                                    settings.kaiserAlpha);
    if (!op)
    {
        reportFailure(*this, "Couldn't create scaler");
        return nullptr;
    }
    op->setMatrix(matrix);
    EXEC_ProcessNode *step = addStep(list, op, {input});
    cacheStep(step, context, false);
    return step;
}

OP_Operator *
COP_Resize::define()
{
    PRM_DeclList list;
    list.addWidthHeight(PRM_TYPE_FLOAT, theSizeFlags, PRM_Name("size", "Size"),
                        {PRM_DeclDefault(1.0f), PRM_DeclDefault(1.0f)},
                        PRM_DeclRange(UT_Value(0.0f), UT_Value(10.0f), true, false));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("fit", "Fit"), *COP_ParmStd::getOffDefault(),
                         PRM_DeclRange(), PRM_UI_TOGGLE));
    COP_FilterOp::addFilterParms(&list);
    return new OP_Operator("resize", "Resize", &list, theHelp, "COP_Resize", 1, 2, 1, 1, 0);
}

OP_Node *
COP_Resize::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Resize(name, parent, op);
}

void
COP_Resize::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Resize::create, &COP_Resize::define, nullptr));
}
