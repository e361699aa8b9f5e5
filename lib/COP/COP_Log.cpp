/*
 * Holds the film parameters shared by log conversion nodes: their declaration, their evaluation
 * and their enabling. A derived class calls addLogParms when defining its operator and getLogParms
 * when cooking, and answers usesLogParms, which updateParmFlags consults to decide whether the
 * parameters apply. The two name tables tie these together and must agree with the groups
 * declared.
 */
#include "COP_Log.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

namespace {

const char *const theMasters[] = {"reference_black", "reference_white", "linear_white",
                                  "display_gamma", "film_gamma"};
// getLogParms picks entries by position, so reordering this table would, for example, swap black
// with white. Each name is the matching master's name with "_list" added.
const char *const theLists[] = {"reference_black_list", "reference_white_list",
                                "linear_white_list", "display_gamma_list", "film_gamma_list"};

} // namespace

COP_Log::COP_Log(const char *name, OP_Node *parent, OP_Operator *op) : COP_Node(name, parent, op)
{
}

COP_Log::~COP_Log() = default;

// A null list is accepted and adds nothing. The reference values are declared as integers from 0
// to 1023, and getLogParms later scales them to fractions.
void
COP_Log::addLogParms(PRM_DeclList *list)
{
    if (!list)
        return;
    list->addRGBAGroup(PRM_TYPE_INT, 1, 3, PRM_Name("reference_black", "Ref. Black"),
                       PRM_DeclDefault(95), PRM_DeclRange(UT_Value(0), UT_Value(1023), true, true),
                       PRM_UI_BY_TYPE, PRM_UI_BY_TYPE, 0);
    list->addRGBAGroup(PRM_TYPE_INT, 1, 3, PRM_Name("reference_white", "Log 90% White"),
                       PRM_DeclDefault(685),
                       PRM_DeclRange(UT_Value(0), UT_Value(1023), true, true), PRM_UI_BY_TYPE,
                       PRM_UI_BY_TYPE, 0);
    list->addRGBAGroup(PRM_TYPE_FLOAT, 3073, 3, PRM_Name("linear_white", "Lin. 90% White"),
                       *COP_ParmStd::getFloatOneDefault(),
                       PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), true, true),
                       PRM_UI_BY_TYPE, PRM_UI_BY_TYPE, 0x100000);
    list->addRGBAGroup(PRM_TYPE_FLOAT, 1, 3, PRM_Name("display_gamma", "Display Gamma"),
                       PRM_DeclDefault(1.7f),
                       PRM_DeclRange(UT_Value(0.0f), UT_Value(2.0f), true, false),
                       PRM_UI_BY_TYPE, PRM_UI_BY_TYPE, 0);
    list->addRGBAGroup(PRM_TYPE_FLOAT, 1, 3, PRM_Name("film_gamma", "Film Gamma"),
                       PRM_DeclDefault(0.6f),
                       PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), true, false),
                       PRM_UI_BY_TYPE, PRM_UI_BY_TYPE, 0);
}

// The lists come back with the master first, then red, green and blue. blacks and whites are
// appended to, so callers should pass them empty; they stay unchanged on failure, while the other
// three may already have been filled by then.
bool
COP_Log::getLogParms(const IM_Context &context, std::vector<float> &blacks,
                     std::vector<float> &whites, std::vector<UT_Value> &linearWhites,
                     std::vector<UT_Value> &displayGammas, std::vector<UT_Value> &filmGammas)
{
    std::vector<UT_Value> black, white;
    const UT_Frame &frame = context.getFrame();
    // The reference values are read member by member below, so lists with
    // fewer than the four members count as ones that cannot be evaluated.
    if (!evalList(theLists[0], black, frame) || black.size() < 4 ||
        !evalList(theLists[1], white, frame) || white.size() < 4 ||
        !evalList(theLists[2], linearWhites, frame) ||
        !evalList(theLists[3], displayGammas, frame) || !evalList(theLists[4], filmGammas, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    for (size_t i = 0; i < 4; ++i)
    {
        // The integers are divided by the 16-bit maximum, not by the top of their own range: the
        // default black of 95 becomes about 0.00145 and the default white of 685 about 0.01045.
        blacks.push_back(float(black[i].getInt()) / 65535.0f);
        whites.push_back(float(white[i].getInt()) / 65535.0f);
    }
    return true;
}

void
COP_Log::updateParmFlags()
{
    COP_Node::updateParmFlags();
    // Virtual, so each kind of node decides for itself when its film parameters matter.
    const bool used = usesLogParms();
    int channels = 0;
    {
        UT_QuietErrors quiet;
        IM_Context context{UT_Frame(1.0f)};
        context.setQuality(IM_Context::HIGH);
        IM_ImgDesc desc;
        // Without a connected input, or when its descriptor cannot be had, the count stays 0 and
        // no message is raised.
        if (getInputNode(0) && getInputInfoClamped(desc, context, 0))
            channels = desc.getChannels();
    }
    for (const char *master : theMasters)
        if (findParm(master))
            setParmFlag(master, PRM_Base::FLAG_ENABLED, used);
    // When the parameters are not used, only the masters are switched off and the lists' own flags
    // are left as they were.
    if (!used)
        return;
    // A negative count is raised to 0 first, since converting it to unsigned would give a huge
    // number of channels.
    for (const char *list : theLists)
        setListFlags(list, PRM_Base::FLAG_ENABLED, unsigned(channels < 0 ? 0 : channels), true,
                     false);
}
