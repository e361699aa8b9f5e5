/*
 * Builds a single-input step from two menu choices and describes the node type that offers them.
 * cook takes the input's step, accepts the two menu values only when both evaluate and lie in
 * range, and passes them to IM_VideoSafe. define lays out the menus whose item positions cook
 * interprets, so the two must be changed together.
 */
#include "COP_VideoSafe.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_Context.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"
#include "UT_Value.h"
#include "IM_VideoSafe.h"

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"videosafe", "", ""},
    {"videosafe.videotype", "", "Specifies the video model"},
    {"videosafe.fixmethod", "", "Controls how pixels are changed to be video safe"},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_VideoSafe::COP_VideoSafe(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
}

COP_VideoSafe::~COP_VideoSafe() = default;

EXEC_ProcessNode *
COP_VideoSafe::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    EXEC_ProcessNode *input = getInputOp(0, context, list);
    if (!input)
        return nullptr;
    int type = 0, method = 0;
    // The range tests come after both evaluations in the chain, so they judge evaluated values and
    // not the initial zeros. Each menu has two items, hence 0 and 1; a third item would be refused
    // here until its limit is raised.
    if (!evalInt("videotype", type, context.getFrame()) ||
        !evalInt("fixmethod", method, context.getFrame()) || type < 0 || type > 1 ||
        method < 0 || method > 1)
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    auto *op = new IM_VideoSafe;
    // The menu position is passed on unchanged: 0 for the "ntsc" item, 1 for "pal".
    op->setVideoType(type);
    // Position 0, "int", gives true and position 1, "sat", gives false, so swapping the menu items
    // would swap the two methods.
    op->setReduceIntensity(method == 0);
    EXEC_ProcessNode *step = addStep(list, op, {input});
    cacheStep(step, context, false);
    return step;
}

OP_Operator *
COP_VideoSafe::define()
{
    PRM_DeclList list;
    auto *types = new PRM_NameList;
    types->push_back(PRM_Name("ntsc", "NTSC Video"));
    types->push_back(PRM_Name("pal", "PAL Video"));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("videotype", "Video Type"), PRM_DeclDefault(0),
                         types, PRM_UI_MENU));
    auto *methods = new PRM_NameList;
    methods->push_back(PRM_Name("int", "Reduce Intensity"));
    methods->push_back(PRM_Name("sat", "Reduce Saturation"));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("fixmethod", "Fix Method"), PRM_DeclDefault(0),
                         methods, PRM_UI_MENU));
    return new OP_Operator("videosafe", "Video Safe", &list, theHelp, "COP_VideoSafe", 1, 1, 1, 1,
                           0);
}

OP_Node *
COP_VideoSafe::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_VideoSafe(name, parent, op);
}

void
COP_VideoSafe::registerType()
{
    // Without a table the type is simply not registered, and no error is raised.
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_VideoSafe::create, &COP_VideoSafe::define, nullptr));
}
