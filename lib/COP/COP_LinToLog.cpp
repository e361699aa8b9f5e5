/*
 * Converts linear images to film log through a look-up table, with one set of film values per
 * colour channel. cook gathers those values either from the input's descriptor or, through
 * COP_Log::getLogParms, from the node's parameters, and both ways fill the same five arrays before
 * the filter is built. usesLogParms answers from the same "conversion" setting, and the inherited
 * updateParmFlags uses it to enable the film parameters in manual mode.
 */
#include "COP_LinToLog.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "EXEC_ProcessNode.h"
#include "IM_ApplyLUT.h"
#include "IM_BitDepth.h"
#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "IM_LinToLogFilter.h"
#include "MSG_UndoDisabled.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpEntry.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <vector>

namespace {

const UT_PopupHelpEntry theHelp[] = {
    {"lintolog", "", ""},
    {"lintolog.conversion", "", ""},
    {"lintolog.reference_black_list", "", ""},
    {"lintolog.reference_black_list.reference_black", "", ""},
    {"lintolog.reference_black_list.red", "", ""},
    {"lintolog.reference_black_list.green", "", ""},
    {"lintolog.reference_black_list.blue", "", ""},
    {"lintolog.reference_white_list", "", ""},
    {"lintolog.reference_white_list.reference_white", "", ""},
    {"lintolog.reference_white_list.red", "", ""},
    {"lintolog.reference_white_list.green", "", ""},
    {"lintolog.reference_white_list.blue", "", ""},
    {"lintolog.linear_white_list", "", ""},
    {"lintolog.linear_white_list.linear_white", "", ""},
    {"lintolog.linear_white_list.red", "", ""},
    {"lintolog.linear_white_list.green", "", ""},
    {"lintolog.linear_white_list.blue", "", ""},
    {"lintolog.display_gamma_list", "", ""},
    {"lintolog.display_gamma_list.display_gamma", "", ""},
    {"lintolog.display_gamma_list.red", "", ""},
    {"lintolog.display_gamma_list.green", "", ""},
    {"lintolog.display_gamma_list.blue", "", ""},
    {"lintolog.film_gamma_list", "", ""},
    {"lintolog.film_gamma_list.film_gamma", "", ""},
    {"lintolog.film_gamma_list.red", "", ""},
    {"lintolog.film_gamma_list.green", "", ""},
    {"lintolog.film_gamma_list.blue", "", ""},
    {nullptr, nullptr, nullptr},
};

} // namespace

COP_LinToLog::COP_LinToLog(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Log(name, parent, op)
{
    MSG_UndoDisabled off;
    // The call belongs in this constructor because updateParmFlags relies on the virtual
    // usesLogParms. While the COP_Log constructor runs, this class's version cannot be reached
    // yet.
    updateParmFlags();
}

COP_LinToLog::~COP_LinToLog() = default;

// The return value says whether the setting could be read, and the flag carries the answer, so
// callers must test the result first. The flag is not written on failure. The initial -1 lies
// outside the menu and is refused like any other stray value.
bool
COP_LinToLog::isAutomatic(const UT_Frame &frame, bool &automatic)
{
    int conversion = -1;
    if (!evalInt("conversion", conversion, frame) || conversion < 0 || conversion > 1)
        return false;
    automatic = conversion == 0;
    return true;
}

bool
COP_LinToLog::usesLogParms()
{
    UT_QuietErrors quiet;
    bool automatic = true;
    // A setting that cannot be read counts as not manual, which leaves the film parameters
    // disabled.
    return isAutomatic(UT_Frame(1.0f), automatic) && !automatic;
}

EXEC_ProcessNode *
COP_LinToLog::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    EXEC_ProcessNode *input = getInputOp(0, context, list);
    if (!input)
        return nullptr;
    bool automatic = true;
    if (!isAutomatic(context.getFrame(), automatic))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    float black[3], white[3], linearWhite[3], displayGamma[3], filmGamma[3];
    if (automatic)
    {
        IM_ImgDesc desc;
        if (!getInputInfo(desc, context, 0))
            return nullptr;
        // The descriptor's getters take no channel, so the three entries of each array are equal
        // in automatic mode.
        for (int c = 0; c < 3; ++c)
        {
            black[c] = desc.getReferenceBlack();
            white[c] = desc.getReferenceWhite();
            linearWhite[c] = desc.getLinearWhite();
            displayGamma[c] = desc.getDisplayGamma();
            filmGamma[c] = desc.getFilmGamma();
        }
    }
    else
    {
        std::vector<float> blacks, whites;
        std::vector<UT_Value> linears, displays, films;
        if (!getLogParms(context, blacks, whites, linears, displays, films))
            return nullptr;
        // getLogParms checks the length of the black and white lists only, so the other three are
        // checked here before entries 1 to 3 are read.
        if (linears.size() < 4 || displays.size() < 4 || films.size() < 4)
        {
            addError(COP_Error::PARM_VALUE);
            return nullptr;
        }
        for (size_t c = 0; c < 3; ++c)
        {
            // Entry 0 of each list is the master value and entries 1 to 3 are red, green and blue,
            // hence the shift by one: c = 0 reads entry 1. The master is not used in the
            // conversion.
            black[c] = blacks[c + 1];
            white[c] = whites[c + 1];
            linearWhite[c] = COP_ParmStd::getFloatValue(linears[c + 1]);
            displayGamma[c] = COP_ParmStd::getFloatValue(displays[c + 1]);
            filmGamma[c] = COP_ParmStd::getFloatValue(films[c + 1]);
        }
    }
    // Both branches have returned on failure by now, so the filter and table are only allocated
    // once their values are complete.
    auto *filter = new IM_LinToLogFilter;
    for (int c = 0; c < 3; ++c)
        filter->setChannel(c, black[c], white[c], linearWhite[c], displayGamma[c], filmGamma[c]);
    auto *lut = new IM_ApplyLUT;
    lut->addFilter(filter);
    // The output depth is fixed here whatever the depth of the input.
    lut->setBitDepth(IM_BitDepth::UINT16);
    EXEC_ProcessNode *step = addStep(list, lut, {input, nullptr});
    cacheStep(step, context, false);
    return step;
}

OP_Operator *
COP_LinToLog::define()
{
    PRM_DeclList list;
    auto *conversions = new PRM_NameList;
    // The order of the items is what isAutomatic decodes: 0 is automatic and 1 is manual. A third
    // item would need its upper bound raised, or choosing it would fail the cook.
    conversions->push_back(PRM_Name("automatic", "Automatic"));
    conversions->push_back(PRM_Name("manual", "Manual"));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("conversion", "Conversion"),
                         PRM_DeclDefault(0), conversions, PRM_UI_MENU));
    COP_Log::addLogParms(&list);
    return new OP_Operator("lintolog", "Lin To Log", &list, theHelp, "COP_LinToLog", 1, 1, 1, 1,
                           0);
}

OP_Node *
COP_LinToLog::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_LinToLog(name, parent, op);
}

void
COP_LinToLog::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_LinToLog::create, &COP_LinToLog::define, nullptr));
}
