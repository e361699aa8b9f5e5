/*
 * Answers a plug-in's parameter requests from a panel or from values copied out of it. Reads use
 * the panel when the context is live and the panel can be reached, and otherwise the snapshot;
 * setting and enabling need the panel itself and fail without it. After construction the panel is
 * reached only through getPanel, which checks the thread before looking up the address. refusal
 * holds the messages for requests a display converter does not answer.
 */
#include "DC_EvalContext.h"

#include "DC_Converter.h"
#include "UI_Value.h"

namespace
{
const char *const theNoBinary = "Display converter plugins cannot have binary parameters";
const char *const theNoSequence = "Display Converter plugins cannot have sequence range parms\n";
} // namespace

DC_EvalContext::DC_EvalContext(DC_Converter *panel, bool live) : myLive(live)
{
    if (!panel)
        return;
    myPanel = panel->getAddress();
    // The constructing thread becomes the only one getPanel will answer, so a context with a panel
    // has to be made on the panel's thread.
    myPanelThread = std::this_thread::get_id();
    myHasPanel = true;
    // Entries without a value are left out, so reading them fails from the snapshot just as it
    // does from the live panel.
    for (const auto &entry : panel->parms())
        if (entry.second.value)
            mySnapshot[entry.first] = entry.second.value->getValue();
}

// The unnamed bool only sets this apart from a copy constructor. myLive is not copied and stays
// false, so the copy reads its snapshot; the address and thread are kept, so it can still set
// values from the panel's thread.
DC_EvalContext::DC_EvalContext(const DC_EvalContext &other, bool)
    : myPanel(other.myPanel), myPanelThread(other.myPanelThread),
      myHasPanel(other.myHasPanel), mySnapshot(other.mySnapshot)
{
}

DC_EvalContext::~DC_EvalContext() = default;

DC_Converter *
DC_EvalContext::getPanel() const
{
    // The thread is compared first, so that no other thread ever starts the lookup.
    if (!myHasPanel || std::this_thread::get_id() != myPanelThread)
        return nullptr;
    return dynamic_cast<DC_Converter *>(UI_Object::lookup(myPanel));
}

PI_EvalContext *
DC_EvalContext::clone() const
{
    // The new context takes a fresh snapshot and, with live left at its default, is not live
    // itself.
    if (DC_Converter *panel = getPanel())
        return new DC_EvalContext(panel);
    return new DC_EvalContext(*this, true);
}

bool
DC_EvalContext::setParmValue(const UT_Value &value, const char *name, const UT_Frame &, bool)
{
    DC_Converter *panel = getPanel();
    return panel && name && panel->setParmValue(name, value);
}

bool
DC_EvalContext::getParmValue(UT_Value &value, const char *name, const UT_Frame &)
{
    if (!myHasPanel || !name)
        return false;
    // A context that is not live skips the lookup. A live one that finds the panel answers from it
    // alone: a missing key fails here without trying the snapshot.
    if (DC_Converter *panel = myLive ? getPanel() : nullptr)
    {
        auto parm = panel->parms().find(name);
        if (parm == panel->parms().end() || !parm->second.value)
            return false;
        value = parm->second.value->getValue();
        return true;
    }
    auto it = mySnapshot.find(name);
    if (it == mySnapshot.end())
        return false;
    value = it->second;
    return true;
}

bool
DC_EvalContext::enableParm(bool enable, const char *name)
{
    DC_Converter *panel = getPanel();
    if (!panel || !name)
        return false;
    panel->enableParm(name, enable);
    // True means the panel was reached, not that it has a parameter of this name.
    return true;
}

bool
DC_EvalContext::canSetParameter(const char *, const UT_Frame &)
{
    return true;
}

bool
DC_EvalContext::getGlobalFrameRange(int &start, int &end)
{
    // Both are set before refusing, so a caller that ignores the result still reads defined
    // numbers.
    start = end = 0;
    return refuse(GET_GLOBAL_FRAME_RANGE);
}

const char *
DC_EvalContext::refusal(Request request) const
{
    switch (request)
    {
    case SET_BINARY_PARM:
    case GET_BINARY_PARM:
        return theNoBinary;
    case SET_SEQUENCE_PARM_RANGE:
    case GET_SEQUENCE_PARM_RANGE:
        return theNoSequence;
    case IS_PARM_USER_SET:
        return "isParmUserSet shouldn't be called here!\n";
    case GET_NUM_INPUTS:
        return "getNumInputs should not be called here!\n";
    case ADD_INPUT:
        return "addInput should not be called here!\n";
    case REMOVE_INPUT:
        return "removeInput should not be called here!\n";
    case ADD_VAR_LIST_GROUP:
        return "addVarListGroup should not be called here!\n";
    case REMOVE_VAR_LIST_GROUP:
        return "removeVarListGroup should not be called here!\n";
    case MOVE_VAR_LIST_GROUP:
        return "moveVarListGroup should not be called here!\n";
    case GET_VAR_LIST_SIZE:
        return "getVarListSize should not be called here!\n";
    case IS_INPUT_CONNECTED:
        return "isInputConnected should not be called here!\n";
    case GET_GLOBAL_FRAME_RANGE:
        return "LUT plugins cannot get the global frame range!";
    case GET_INPUT_DESC:
        return "getInputDesc should not be called here!\n";
    case GET_INPUT_FULL_SIZE:
        return "getInputFullSize should not be called here!\n";
    case GET_INPUT_RANGE:
        return "getInputRange should not be called here!\n";
    default:
        // The requests the panel answers.
        return nullptr;
    }
}
