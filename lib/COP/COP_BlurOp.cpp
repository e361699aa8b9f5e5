/*
 * Declares, reads and enables the group of filter options for nodes that resample with a chosen
 * kernel. All three methods are static and share no state; what ties them together is the group
 * name and the order of its members. addFilterOptions fixes that order, getFilterOptions reads the
 * values back by position, and updateFilterOptionFlags finds members by name.
 */
#include "COP_BlurOp.h"
#include "COP_FilterOp.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "UT_ErrorMgr.h"
#include "UT_QuietErrors.h"
#include "OP_Parameters.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "UT_Value.h"

#include <vector>

COP_BlurOp::COP_BlurOp(const char *name, OP_Node *parent, OP_Operator *op, bool hasMaskInvert)
    : COP_MaskSimple(name, parent, op, hasMaskInvert)
{
}

COP_BlurOp::~COP_BlurOp() = default;

void
COP_BlurOp::addFilterOptions(PRM_DeclList *list)
{
    if (!list)
        return;
    // The kernel type must stay first and the shape parameters must follow it, because
    // getFilterOptions takes the values by index.
    auto *members = new PRM_DeclList;
    members->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("filttype", "Filter Type"),
                             *COP_ParmStd::getFilterKernelDefault(),
                             COP_ParmStd::buildFilterKernelMenu(), PRM_UI_MENU));
    COP_FilterOp::addKernelShapeParms(members);
    list->append(PRM_Decl(PRM_TYPE_STATIC_LIST, PRM_FLAG_HEADED,
                          PRM_Name("filtops", "Filter Options"), members, PRM_UI_BY_TYPE));
}

bool
COP_BlurOp::getFilterOptions(OP_Parameters &node, int &kernel, int &window, float &mitchellB,
                             float &mitchellC, float &kaiserAlpha, const UT_Frame &frame)
{
    std::vector<UT_Value> values;
    // Fewer members than declared here count as a group that cannot be
    // evaluated, rather than being read past its end.
    if (!node.evalList("filtops", values, frame) || values.size() < 5)
    {
        // The report names the image node the options belong to.
        if (const auto *cop = dynamic_cast<const COP_Node *>(&node))
            cop->addError(COP_Error::PARM_VALUE);
        else if (UT_ErrorMgr *mgr = UT_ErrorMgr::get())
            mgr->addAbort(COP_Error::getTypeName(), COP_Error::PARM_VALUE);
        return false;
    }
    // Positions follow the declaration: 0 is the kernel, 1 and 2 are Mitchell B and C, 3 is the
    // window and 4 is Kaiser alpha. The outputs are written only from here on, so a false return
    // leaves them unchanged.
    kernel = COP_ParmStd::getFilterKernel(values[0]);
    window = COP_ParmStd::getWindow(values[3]);
    mitchellB = COP_ParmStd::getFloatValue(values[1]);
    mitchellC = COP_ParmStd::getFloatValue(values[2]);
    kaiserAlpha = COP_ParmStd::getFloatValue(values[4]);
    return true;
}

void
COP_BlurOp::updateFilterOptionFlags(OP_Parameters &node)
{
    PRM_List *group = node.getParmList("filtops");
    if (!group)
        return;
    UT_QuietErrors quiet;
    UT_Value value;
    // All start as false, so a value that cannot be evaluated disables the controls that depend on
    // it.
    bool mitchell = false, windowed = false, kaiser = false;
    if (node.evalValue(group, "filttype", value, UT_Frame(1.0f)))
    {
        const int kernel = COP_ParmStd::getFilterKernel(value);
        // Code 5 is the Mitchell kernel, and codes 7 and 8 are the windowed ones.
        mitchell = kernel == 5;
        windowed = kernel == 7 || kernel == 8;
    }
    if (node.evalValue(group, "windtype", value, UT_Frame(0.0f)))
        kaiser = COP_ParmStd::getWindow(value) == 3;
    // Kaiser alpha needs both conditions. Kernel 7 with window 3 enables windtype and kaisa and
    // disables mitb and mitc; kernel 5 with window 3 enables only mitb and mitc.
    const struct
    {
        const char *name;
        bool on;
    } rules[] = {
        {"mitb", mitchell},
        {"mitc", mitchell},
        {"windtype", windowed},
        {"kaisa", windowed && kaiser},
    };
    for (const auto &rule : rules)
        if (group->findChild(rule.name))
            node.setParmFlag(group, rule.name, PRM_Base::FLAG_ENABLED, rule.on);
}
