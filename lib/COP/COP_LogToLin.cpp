/*
 * Turns the film conversion and soft clip parameters of a node into one look-up step for red,
 * green and blue. The cook obtains the input's step, reads and checks the parameters, and only
 * then builds the filter, wraps it in a look-up operation and adds that to the process list. The
 * flag refresh works apart from the cook and enables the soft clip fields from the toggle and the
 * channel count of input 0. Both look parameters up by the names declared in define, so a rename
 * has to be made in each of these places.
 */
#include "COP_LogToLin.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "EXEC_ProcessNode.h"
#include "IM_ApplyLUT.h"
#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "IM_LogToLinFilter.h"
#include "MSG_UndoDisabled.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "UT_PopupHelpEntry.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <vector>

namespace {

// Keys are dotted paths: the operator name, then a parameter or group, then a group member. They
// repeat the names given in define, and the row of nulls ends the table.
const UT_PopupHelpEntry theHelp[] = {
    {"logtolin", "", ""},
    {"logtolin.conversion", "", ""},
    {"logtolin.reference_black_list", "", ""},
    {"logtolin.reference_black_list.reference_black", "", ""},
    {"logtolin.reference_black_list.red", "", ""},
    {"logtolin.reference_black_list.green", "", ""},
    {"logtolin.reference_black_list.blue", "", ""},
    {"logtolin.reference_white_list", "", ""},
    {"logtolin.reference_white_list.reference_white", "", ""},
    {"logtolin.reference_white_list.red", "", ""},
    {"logtolin.reference_white_list.green", "", ""},
    {"logtolin.reference_white_list.blue", "", ""},
    {"logtolin.linear_white_list", "", ""},
    {"logtolin.linear_white_list.linear_white", "", ""},
    {"logtolin.linear_white_list.red", "", ""},
    {"logtolin.linear_white_list.green", "", ""},
    {"logtolin.linear_white_list.blue", "", ""},
    {"logtolin.display_gamma_list", "", ""},
    {"logtolin.display_gamma_list.display_gamma", "", ""},
    {"logtolin.display_gamma_list.red", "", ""},
    {"logtolin.display_gamma_list.green", "", ""},
    {"logtolin.display_gamma_list.blue", "", ""},
    {"logtolin.film_gamma_list", "", ""},
    {"logtolin.film_gamma_list.film_gamma", "", ""},
    {"logtolin.film_gamma_list.red", "", ""},
    {"logtolin.film_gamma_list.green", "", ""},
    {"logtolin.film_gamma_list.blue", "", ""},
    {"logtolin.do_soft_clip", "", ""},
    {"logtolin.soft_clip_list", "", ""},
    {"logtolin.soft_clip_list.soft_clip", "", ""},
    {"logtolin.soft_clip_list.red", "", ""},
    {"logtolin.soft_clip_list.green", "", ""},
    {"logtolin.soft_clip_list.blue", "", ""},
    {nullptr, nullptr, nullptr},
};

// Soft clip members are declared as integers, so an INT value is read through getInt and
// converted; other types go through the shared float reader.
float
numberOf(const UT_Value &value)
{
    return value.getType() == UT_Value::INT ? float(value.getInt())
                                            : COP_ParmStd::getFloatValue(value);
}

} // namespace

COP_LogToLin::COP_LogToLin(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Log(name, parent, op)
{
    // The first flag refresh belongs to construction and not to a user's edit, so undo stays off
    // until the constructor ends.
    MSG_UndoDisabled off;
    updateParmFlags();
}

COP_LogToLin::~COP_LogToLin() = default;

bool
COP_LogToLin::usesLogParms()
{
    return true;
}

EXEC_ProcessNode *
COP_LogToLin::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    EXEC_ProcessNode *input = getInputOp(0, context, list);
    if (!input)
        return nullptr;
    const UT_Frame &frame = context.getFrame();
    // The menu items are the output depths 8-bit, 16-bit and float.
    int depth = -1;
    // The menu index goes unchanged to setBitDepth, so the range check must match the number of
    // items in define: 0 is 8-bit, 1 is 16-bit and 2 is float.
    if (!evalInt("conversion", depth, frame) || depth < 0 || depth > 2)
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    std::vector<float> blacks, whites;
    std::vector<UT_Value> linears, displays, films, clips;
    // getLogParms reports its own parameter error, so this return adds none.
    if (!getLogParms(context, blacks, whites, linears, displays, films))
        return nullptr;
    UT_Value doSoftClip;
    // Each list must hold the master and three channel values, four in all, because the loop below
    // reads indices 1 to 3.
    if (!evalValue("do_soft_clip", doSoftClip, frame) || !evalList("soft_clip_list", clips, frame) ||
        clips.size() < 4 || linears.size() < 4 || displays.size() < 4 || films.size() < 4)
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    // Allocation starts only after the last check, so the early returns above have nothing to
    // free.
    auto *filter = new IM_LogToLinFilter;
    filter->setDoSoftClip(COP_ParmStd::isOn(doSoftClip));
    // Index 0 of each list is the master, hence the shift by one: filter channel 0 (red) takes
    // member 1 and channel 2 (blue) takes member 3. The master itself is not passed on. Blacks and
    // whites arrive already scaled from getLogParms.
    for (size_t c = 0; c < 3; ++c)
        filter->setChannel(int(c), blacks[c + 1], whites[c + 1],
                           COP_ParmStd::getFloatValue(linears[c + 1]),
                           COP_ParmStd::getFloatValue(displays[c + 1]),
                           COP_ParmStd::getFloatValue(films[c + 1]), numberOf(clips[c + 1]));
    auto *lut = new IM_ApplyLUT;
    lut->addFilter(filter);
    lut->setBitDepth(depth);
    EXEC_ProcessNode *step = addStep(list, lut, {input, nullptr});
    cacheStep(step, context, false);
    return step;
}

void
COP_LogToLin::updateParmFlags()
{
    COP_Log::updateParmFlags();
    int channels = 0;
    bool softClip = false;
    {
        // The refresh also runs with no input or with one that cannot be described, so errors from
        // these probes are kept quiet. The braces end that silence before the flags are set.
        UT_QuietErrors quiet;
        IM_Context context{UT_Frame(1.0f)};
        context.setQuality(IM_Context::HIGH);
        IM_ImgDesc desc;
        // Without a usable input the count stays 0 and no soft clip member is enabled.
        if (getInputNode(0) && getInputInfoClamped(desc, context, 0) && desc.getChannels() > 0)
            channels = desc.getChannels();
        UT_Value value;
        softClip = evalValue("do_soft_clip", value, UT_Frame(1.0f)) && COP_ParmStd::isOn(value);
    }
    PRM_List *clips = getParmList("soft_clip_list");
    if (!clips)
        return;
    setParmFlag(clips, "soft_clip", PRM_Base::FLAG_ENABLED, softClip);
    // With soft clip on and a three-channel input, three members are enabled; with it off the
    // count passed is 0, whatever the input has.
    setListFlags("soft_clip_list", PRM_Base::FLAG_ENABLED, softClip ? unsigned(channels) : 0u,
                 true, false);
}

OP_Operator *
COP_LogToLin::define()
{
    PRM_DeclList list;
    auto *conversions = new PRM_NameList;
    // The order of these items fixes the value the cook reads, so a new depth cannot be inserted
    // without changing the cook's range check and the meaning of stored values.
    conversions->push_back(PRM_Name("tolinear8", "To Linear 8-Bit"));
    conversions->push_back(PRM_Name("tolinear16", "To Linear 16-Bit"));
    conversions->push_back(PRM_Name("tolinearfloat", "To Linear Float"));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("conversion", "Conversion"),
                         PRM_DeclDefault(1), conversions, PRM_UI_MENU));
    COP_Log::addLogParms(&list);
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("do_soft_clip", "Do Soft Clip"),
                         *COP_ParmStd::getOffDefault(), PRM_DeclRange(), PRM_UI_TOGGLE));
    list.addRGBAGroup(PRM_TYPE_INT, 1, 3, PRM_Name("soft_clip", "Soft Clip"), PRM_DeclDefault(0),
                      PRM_DeclRange(UT_Value(0), UT_Value(100), true, true), PRM_UI_BY_TYPE,
                      PRM_UI_BY_TYPE, 0);
    return new OP_Operator("logtolin", "Log To Lin", &list, theHelp, "COP_LogToLin", 1, 1, 1, 1,
                           0);
}

OP_Node *
COP_LogToLin::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_LogToLin(name, parent, op);
}

void
COP_LogToLin::registerType()
{
    // Without a table nothing is allocated and the type stays unregistered.
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_LogToLin::create, &COP_LogToLin::define, nullptr));
}
