/*
 * Gives each request a default that funnels into refuse(), which asks the virtual refusal() for a
 * text, prints it if there is one and returns false. A derived context overrides a request to
 * serve it, or refusal() alone to explain the requests it leaves out. The remaining methods let
 * the context be found and addressed as a message interface without children.
 */
#include "PI_EvalContext.h"

#include "OS_Printf.h"
#include "PI_PluginMgr.h"
#include "UT_CharString.h"

PI_EvalContext::PI_EvalContext()
    : myInterface(this)
{
}

PI_EvalContext::~PI_EvalContext() = default;

const char *
PI_EvalContext::getProjectName()
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    // Without a plug-in manager the answer is an empty string, not null.
    return mgr ? mgr->getProjectName() : "";
}

const char *
PI_EvalContext::refusal(Request) const
{
    return nullptr;
}

bool
PI_EvalContext::refuse(Request request) const
{
    // The text goes through "%s" so that a percent sign in it prints as it stands. No line end is
    // added here, so refusal() has to supply one.
    if (const char *text = refusal(request))
        OSprintf("%s", text);
    return false;
}

// Each default passes its own Request value, so a new request needs an enumerator too. For
// example, getNumInputs(count) with count at 7 returns false and count is still 7.
bool PI_EvalContext::setParmValue(const UT_Value &, const char *, const UT_Frame &, bool) { return refuse(SET_PARM_VALUE); }
bool PI_EvalContext::setBinaryParm(const void *, int64_t, int, const char *) { return refuse(SET_BINARY_PARM); }
bool PI_EvalContext::getParmValue(UT_Value &, const char *, const UT_Frame &) { return refuse(GET_PARM_VALUE); }
bool PI_EvalContext::getBinaryParm(void **, int64_t *, unsigned char *, const char *) { return refuse(GET_BINARY_PARM); }
bool PI_EvalContext::setSequenceParmRange(int, int) { return refuse(SET_SEQUENCE_PARM_RANGE); }
bool PI_EvalContext::getSequenceParmRange(int &, int &) { return refuse(GET_SEQUENCE_PARM_RANGE); }
bool PI_EvalContext::isParmUserSet(const char *) { return refuse(IS_PARM_USER_SET); }
bool PI_EvalContext::enableParm(bool, const char *) { return refuse(ENABLE_PARM); }
bool PI_EvalContext::canSetParameter(const char *, const UT_Frame &) { return refuse(CAN_SET_PARAMETER); }
bool PI_EvalContext::getNumInputs(int &) { return refuse(GET_NUM_INPUTS); }
bool PI_EvalContext::addInput() { return refuse(ADD_INPUT); }
bool PI_EvalContext::removeInput(int) { return refuse(REMOVE_INPUT); }
bool PI_EvalContext::addVarListGroup(const char *, const char *) { return refuse(ADD_VAR_LIST_GROUP); }
bool PI_EvalContext::removeVarListGroup(const char *, int) { return refuse(REMOVE_VAR_LIST_GROUP); }
bool PI_EvalContext::moveVarListGroup(const char *, int, int) { return refuse(MOVE_VAR_LIST_GROUP); }
bool PI_EvalContext::getVarListSize(const char *, int &) { return refuse(GET_VAR_LIST_SIZE); }
bool PI_EvalContext::isInputConnected(int) { return refuse(IS_INPUT_CONNECTED); }
bool PI_EvalContext::getGlobalFrameRange(int &, int &) { return refuse(GET_GLOBAL_FRAME_RANGE); }
bool PI_EvalContext::getInputDesc(CPI_ImageDesc &, int, float) { return refuse(GET_INPUT_DESC); }
bool PI_EvalContext::getInputFullSize(int &, int &, int, float) { return refuse(GET_INPUT_FULL_SIZE); }
bool PI_EvalContext::getInputRange(UT_FrameRange &, int) { return refuse(GET_INPUT_RANGE); }

MSG_Message *
PI_EvalContext::handleMessage(MSG_Message *)
{
    return nullptr;
}

// The name is the same for every context, so it cannot tell two of them apart.
bool
PI_EvalContext::getName(UT_CharString &out) const
{
    out = "evalctxt";
    return true;
}

bool
PI_EvalContext::findChild(const MSG_WordList &path, MSG_Address &out)
{
    // An empty path means the search ends at this object; any word left would name a child, which
    // fails and leaves out unchanged.
    if (!path.empty())
        return false;
    out = getAddress();
    return true;
}
