#include "COP_Pixmath.h"

#include "COP_Error.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "IM_ImgDesc.h"
#include "IM_Pixmath.h"
#include "IM_Region.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "OP_ParmGroup.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_ExtraParms.h"
#include "UT_CharString.h"
#include "UT_PopupHelpEntry.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"pixmath", "", ""},
    {"pixmath.expression", "", ""},
    {nullptr, nullptr, nullptr},
};

// Where an expression failed: the node, the column of the token the parser
// could not take, the parser's text, then the line of the expression that
// holds it with a caret under that column.
std::string
describeFailure(const char *node, const char *text, const std::string &failure, size_t offset)
{
    const std::string expression(text ? text : "");
    offset = std::min(offset, expression.size());
    const size_t begin = expression.rfind('\n', offset ? offset - 1 : 0);
    const size_t first = begin == std::string::npos || begin >= offset ? 0 : begin + 1;
    size_t last = expression.find('\n', offset);
    if (last == std::string::npos)
        last = expression.size();
    const size_t column = offset - first + 1;
    return "In node '" + std::string(node ? node : "") + "', column " + std::to_string(column) +
           ": " + failure + "\n" + expression.substr(first, last - first) + "\n" +
           std::string(column - 1, ' ') + "^";
}

} // namespace

COP_Pixmath::COP_Pixmath(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
}

COP_Pixmath::~COP_Pixmath() = default;

EXEC_ProcessNode *
COP_Pixmath::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    const unsigned slots = getNumInputs();
    std::vector<unsigned> all;
    for (unsigned i = 0; i < slots; ++i)
        all.push_back(i);
    // The connected inputs' descriptors merged: the deepest bit depth wins.
    IM_ImgDesc merged;
    if (!getInputsInfo(merged, all, context, false, true, false))
        return nullptr;

    std::vector<EXEC_ProcessNode *> inputs;
    std::vector<IM_Region> windows;
    for (unsigned i = 0; i < slots; ++i)
    {
        if (!getInputNode(i))
        {
            inputs.push_back(nullptr);
            windows.push_back(IM_Region());
            continue;
        }
        IM_ImgDesc desc;
        if (!getInputInfo(desc, context, i))
            return nullptr;
        EXEC_ProcessNode *step = getConvertedInputOp(i, list, merged, context, false);
        if (!step)
            return nullptr;
        inputs.push_back(step);
        windows.push_back(desc.getWindow());
    }
    int width = 0, height = 0;
    if (!getFullSize(width, height, context))
        return nullptr;

    auto *op = new IM_Pixmath;
    op->setBitDepth(merged.getBitDepth());
    op->setResolution(width, height);
    op->setScale(context.getScaleX(), context.getScaleY());
    op->setInputRegions(windows);

    // The float parameters the user added become variables; integer and
    // string ones do not.
    if (const OP_ParmGroup *group = getParmGroup())
        if (const PRM_ExtraParms *extras = group->getExtraParms())
            for (unsigned i = 0; i < extras->getNumEntries(); ++i)
            {
                const PRM_ExtraParms::Entry *entry = extras->getEntry(i);
                const PRM_Base *parm = entry ? entry->getParm() : nullptr;
                if (!parm || !parm->getDecl() ||
                    parm->getDecl()->getBaseType() != PRM_TYPE_FLOAT)
                    continue;
                float value = 0.0f;
                if (evalFloat(entry->getName().buffer(), value, context.getFrame()))
                    op->setVariable(entry->getName().buffer(), value);
            }

    UT_CharString expression;
    if (!evalString("expression", expression, context.getFrame()))
    {
        addError(COP_Error::PARM_VALUE);
        IM_Op::decRef(op);
        return nullptr;
    }
    const char *text = expression.buffer();
    if (!text || !*text || !op->compile(text))
    {
        addError(COP_Error::PIXMATH_EXPRESSION);
        if (!op->getCompileError().empty())
            addError(COP_Error::TEXT,
                     describeFailure(getName().buffer(), text, op->getCompileError(),
                                     op->getCompileErrorOffset())
                         .c_str());
        IM_Op::decRef(op);
        return nullptr;
    }
    EXEC_ProcessNode *step = addStep(list, op, inputs);
    cacheStep(step, context, false);
    return step;
}

OP_Operator *
COP_Pixmath::define()
{
    PRM_DeclList list;
    list.append(PRM_Decl(PRM_TYPE_STRING, 0, PRM_Name("expression", "Expression"),
                         PRM_DeclDefault("Z"), PRM_DeclRange(), PRM_UI_BY_TYPE));
    return new OP_Operator("pixmath", "Pixmath", &list, theHelp, "COP_Pixmath", 1,
                           -1, 1, 1, OP_Operator::FLAG_GROWABLE);
}

OP_Node *
COP_Pixmath::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Pixmath(name, parent, op);
}

void
COP_Pixmath::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Pixmath::create, &COP_Pixmath::define, nullptr));
}
