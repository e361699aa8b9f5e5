/*
 * Converts the "filtops" parameter group into the settings a resampling operation needs, and
 * checks that a transform can be used at all. The group is evaluated as a list and read by
 * position, then the render quality and the chosen preset override what the user set. The same
 * group may belong to the node itself or to a nested parameter group, so the main methods take an
 * optional owner, with null meaning the node's own. Menu positions, member order and kernel codes
 * are shared between the declarations, the evaluation and the enable rules, and have to change
 * together.
 */
#include "COP_FilterOp.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "UT_QuietErrors.h"
#include "IM_Context.h"
#include "OP_Parameters.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "UT_ErrorMgr.h"
#include "UT_Matrix3.h"
#include "UT_Value.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Members of "filtops", in declaration order.
enum
{
    // These index the values evalList returns, so they must follow the order in which
    // addFilterParms and then addKernelShapeParms append the members.
    FILTER,
    FILTTYPE,
    BLURFACT,
    MITB,
    MITC,
    WINDTYPE,
    KAISA,
    MEMBER_COUNT
};

const float theThird = 0.33333334f;


} // namespace

COP_FilterOp::COP_FilterOp(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
}

COP_FilterOp::~COP_FilterOp() = default;

void
COP_FilterOp::updateParmFlags()
{
    COP_Node::updateParmFlags();
    updateFilterFlags(*this);
}

bool
COP_FilterOp::checkTransform(const UT_Matrix3 &matrix, int width, int height)
{
    bool valid = true;
    for (int r = 0; r < 3 && valid; ++r)
        for (int c = 0; c < 3 && valid; ++c)
            valid = std::isfinite(matrix(r, c));
    // Under an affine matrix every other point of the frame lands between the four mapped corners,
    // so testing the corners is enough.
    const float corners[4][2] = {{0.0f, 0.0f},
                                 {float(width), 0.0f},
                                 {0.0f, float(height)},
                                 {float(width), float(height)}};
    for (int i = 0; i < 4 && valid; ++i)
    {
        float x = corners[i][0], y = corners[i][1];
        matrix.transform(x, y);
        // Written as "within the limit" rather than "beyond it" so that a NaN, for which every
        // comparison is false, also makes the transform invalid.
        valid = std::fabs(x) <= MAX_COORDINATE && std::fabs(y) <= MAX_COORDINATE;
    }
    // Inverts a copy, because only the success of the inversion matters here and the caller's
    // matrix is const.
    UT_Matrix3 inverse = matrix;
    if (valid && inverse.invert())
        return true;
    const std::string text =
        std::string("Invalid transform in '") + getName().buffer() +
        "': the parameters must be finite, keep the image within " +
        std::to_string(int(MAX_COORDINATE)) + " pixels of the origin and not flatten it";
    // The free-text code is used because it can carry the node's name and the limits.
    addError(COP_Error::TEXT, text.c_str());
    return false;
}

bool
COP_FilterOp::getFilterSettings(OP_Parameters &parms, const IM_Context &context,
                                const UT_Matrix3 &matrix, FilterSettings &settings)
{
    return getGroupFilterSettings(parms, nullptr, context, matrix, settings);
}

bool
COP_FilterOp::getGroupFilterSettings(OP_Parameters &parms, PRM_List *group,
                                     const IM_Context &context, const UT_Matrix3 &matrix,
                                     FilterSettings &settings)
{
    std::vector<UT_Value> values;
    const bool read = group ? parms.evalList(group, "filtops", values, context.getFrame())
                            : parms.evalList("filtops", values, context.getFrame());
    // A group with fewer members than declared here counts as one that
    // cannot be evaluated, rather than being read past its end.
    if (!read || values.size() < MEMBER_COUNT)
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    // The user's values are loaded for every choice first; the presets below then overwrite the
    // ones they fix, while the advanced choice keeps them all. On a false return the settings may
    // therefore be partly filled.
    settings.kernel = COP_ParmStd::getFilterKernel(values[FILTTYPE]);
    settings.window = COP_ParmStd::getWindow(values[WINDTYPE]);
    settings.blur = COP_ParmStd::getFloatValue(values[BLURFACT]);
    settings.mitchellB = COP_ParmStd::getFloatValue(values[MITB]);
    settings.mitchellC = COP_ParmStd::getFloatValue(values[MITC]);
    settings.kaiserAlpha = COP_ParmStd::getFloatValue(values[KAISA]);

    // A value that is not an integer becomes -1 and ends in the default case. Low and medium
    // quality replace the choice before it is checked: "advanced" (4) at medium quality becomes 1,
    // plain bilinear.
    int filter = values[FILTER].getType() == UT_Value::INT ? values[FILTER].getInt() : -1;
    if (context.getQuality() == IM_Context::LOW)
        filter = 0;
    else if (context.getQuality() == IM_Context::MEDIUM)
        filter = 1;

    switch (filter)
    {
    case 0: settings.mode = 0; break;
    case 1: settings.mode = 1; break;
    case 2:
        settings.mode = 2;
        // A diagonal entry below 1 is taken as shrinking, and one axis is enough: entries of 0.5
        // and 2 select the Mitchell kernel, while 1 and 2 select kernel 10 with a Kaiser window.
        if (matrix(0, 0) < 1.0f || matrix(1, 1) < 1.0f)
        {
            settings.kernel = 5;
            settings.mitchellB = settings.mitchellC = theThird;
        }
        else
        {
            settings.kernel = 10;
            settings.window = 3;
            settings.kaiserAlpha = 6.5f;
        }
        break;
    case 3:
        settings.mode = 3;
        settings.kernel = 5;
        settings.mitchellB = settings.mitchellC = theThird;
        break;
    case 4: settings.mode = 4; break;
    default:
    {
        // Looks for the parameter object itself so that the report is attached to the right group,
        // and falls back to the path name when it cannot be found.
        PRM_List *filtops = group ? dynamic_cast<PRM_List *>(group->findChild("filtops"))
                                  : parms.getParmList("filtops");
        const std::string problem = "has no menu item " + std::to_string(filter);
        if (filtops && filtops->findChild("filter"))
            parms.reportParmValue(filtops->findChild("filter"), problem.c_str());
        else
            parms.reportParmValue("filtops.filter", problem.c_str());
        return false;
    }
    }
    return true;
}

void
COP_FilterOp::updateFilterFlags(OP_Parameters &parms)
{
    updateFilterFlags(parms, nullptr);
}

void
COP_FilterOp::updateFilterFlags(OP_Parameters &parms, PRM_List *owner)
{
    PRM_List *group = owner ? dynamic_cast<PRM_List *>(owner->findChild("filtops"))
                            : parms.getParmList("filtops");
    if (!group)
        return;
    // Evaluation here serves only to set flags, so its errors are kept quiet until the method
    // returns.
    UT_QuietErrors quiet;
    const UT_Frame frame(1.0f);
    int filter = -1;
    // If the choice cannot be evaluated, advanced is false and every member in the rules below is
    // disabled.
    const bool advanced = parms.evalInt(group, "filter", filter, frame) && filter == 4;
    UT_Value value;
    bool mitchell = false, windowed = false, kaiser = false;
    if (parms.evalValue(group, "filttype", value, frame))
    {
        // Kernel 5 is the one that uses the two Mitchell values; 7 and 8 are the ones that use a
        // window.
        const int kernel = COP_ParmStd::getFilterKernel(value);
        mitchell = kernel == 5;
        windowed = kernel == 7 || kernel == 8;
    }
    if (parms.evalValue(group, "windtype", value, frame))
        kaiser = COP_ParmStd::getWindow(value) == 3;

    // The conditions nest: with "advanced", kernel 7 and window 3, the filter type, blur, window
    // and Kaiser members are on and both Mitchell members off.
    const struct
    {
        const char *name;
        bool on;
    } rules[] = {
        {"filttype", advanced},
        {"blurfact", advanced},
        {"mitb", advanced && mitchell},
        {"mitc", advanced && mitchell},
        {"windtype", advanced && windowed},
        {"kaisa", advanced && windowed && kaiser},
    };
    // Members the group does not have are skipped, so a group with a reduced set still works.
    for (const auto &rule : rules)
        if (group->findChild(rule.name))
            parms.setParmFlag(group, rule.name, PRM_Base::FLAG_ENABLED, rule.on);
}

void
COP_FilterOp::addKernelShapeParms(PRM_DeclList *members)
{
    members->append(PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("mitb", "Mitchell B"),
                             PRM_DeclDefault(theThird),
                             PRM_DeclRange(UT_Value(-1.0f), UT_Value(1.0f), true, true),
                             PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("mitc", "Mitchell C"),
                             PRM_DeclDefault(theThird),
                             PRM_DeclRange(UT_Value(-1.0f), UT_Value(1.0f), true, true),
                             PRM_UI_BY_TYPE));
    members->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("windtype", "Window Type"),
                             *COP_ParmStd::getWindowDefault(), COP_ParmStd::buildWindowMenu(),
                             PRM_UI_MENU));
    members->append(PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("kaisa", "Kaiser A"),
                             PRM_DeclDefault(6.5f),
                             PRM_DeclRange(UT_Value(0.0f), UT_Value(10.0f), true, false),
                             PRM_UI_BY_TYPE));
}

void
COP_FilterOp::addFilterParms(PRM_DeclList *list)
{
    if (!list)
        return;
    auto *members = new PRM_DeclList;
    members->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("filter", "Filtering"),
                             PRM_DeclDefault(2), buildFilterMenu(), PRM_UI_MENU));
    members->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("filttype", "Filter Type"),
                             *COP_ParmStd::getFilterKernelDefault(),
                             COP_ParmStd::buildFilterKernelMenu(), PRM_UI_MENU));
    members->append(PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("blurfact", "Blur Factor"),
                             *COP_ParmStd::getFloatOneDefault(),
                             PRM_DeclRange(UT_Value(1.0f), UT_Value(4.0f), true, false),
                             PRM_UI_BY_TYPE));
    // Appended last because the member indices at the top place these four after the blur factor.
    COP_FilterOp::addKernelShapeParms(members);
    list->append(PRM_Decl(PRM_TYPE_STATIC_LIST, PRM_FLAG_HEADED,
                          PRM_Name("filtops", "Filter Options"), members, PRM_UI_BY_TYPE));
}

PRM_NameList *
COP_FilterOp::buildFilterMenu()
{
    // Item positions are the values 0 to 4 that getGroupFilterSettings switches on, and
    // updateFilterFlags tests for 4 as "advanced".
    return new PRM_NameList({{"nofilter", "No Filtering"},
                             {"bilinear", "Bilinear Interpolation"},
                             {"bestnat", "Best for Natural Scenes"},
                             {"bestcgi", "Best for CG Scenes"},
                             {"advanced", "Advanced - User Set"}});
}
