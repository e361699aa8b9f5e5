#include "DC_EvalContext.h"

#include "DC_Converter.h"
#include "OS_Printf.h"
#include "UI_Value.h"

namespace
{
bool
refuse(const char *message)
{
    OSprintf("%s", message);
    return false;
}

const char *const theNoBinary = "Display converter plugins cannot have binary parameters";
const char *const theNoSequence = "Display Converter plugins cannot have sequence range parms\n";
} // namespace

DC_EvalContext::DC_EvalContext(DC_Converter *panel, bool live) : myLive(live)
{
    if (!panel)
        return;
    myPanel = panel->getAddress();
    myPanelThread = std::this_thread::get_id();
    myHasPanel = true;
    for (const auto &entry : panel->parms())
        if (entry.second.value)
            mySnapshot[entry.first] = entry.second.value->getValue();
}

DC_EvalContext::DC_EvalContext(const DC_EvalContext &other, bool)
    : myPanel(other.myPanel), myPanelThread(other.myPanelThread),
      myHasPanel(other.myHasPanel), mySnapshot(other.mySnapshot)
{
}

DC_EvalContext::~DC_EvalContext() = default;

DC_Converter *
DC_EvalContext::getPanel() const
{
    if (!myHasPanel || std::this_thread::get_id() != myPanelThread)
        return nullptr;
    return dynamic_cast<DC_Converter *>(UI_Object::lookup(myPanel));
}

PI_EvalContext *
DC_EvalContext::clone() const
{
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
    return true;
}

bool
DC_EvalContext::canSetParameter(const char *, const UT_Frame &)
{
    return true;
}

bool
DC_EvalContext::setBinaryParm(const void *, int64_t, int, const char *)
{
    return refuse(theNoBinary);
}

bool
DC_EvalContext::getBinaryParm(void **, int64_t *, unsigned char *, const char *)
{
    return refuse(theNoBinary);
}

bool
DC_EvalContext::setSequenceParmRange(int, int)
{
    return refuse(theNoSequence);
}

bool
DC_EvalContext::getSequenceParmRange(int &, int &)
{
    return refuse(theNoSequence);
}

bool
DC_EvalContext::isParmUserSet(const char *)
{
    return refuse("isParmUserSet shouldn't be called here!\n");
}

bool
DC_EvalContext::getNumInputs(int &)
{
    return refuse("getNumInputs should not be called here!\n");
}

bool
DC_EvalContext::addInput()
{
    return refuse("addInput should not be called here!\n");
}

bool
DC_EvalContext::removeInput(int)
{
    return refuse("removeInput should not be called here!\n");
}

bool
DC_EvalContext::addVarListGroup(const char *, const char *)
{
    return refuse("addVarListGroup should not be called here!\n");
}

bool
DC_EvalContext::removeVarListGroup(const char *, int)
{
    return refuse("removeVarListGroup should not be called here!\n");
}

bool
DC_EvalContext::moveVarListGroup(const char *, int, int)
{
    return refuse("moveVarListGroup should not be called here!\n");
}

bool
DC_EvalContext::getVarListSize(const char *, int &)
{
    return refuse("getVarListSize should not be called here!\n");
}

bool
DC_EvalContext::isInputConnected(int)
{
    return refuse("isInputConnected should not be called here!\n");
}

bool
DC_EvalContext::getGlobalFrameRange(int &start, int &end)
{
    start = end = 0;
    return refuse("LUT plugins cannot get the global frame range!");
}

bool
DC_EvalContext::getInputDesc(CPI_ImageDesc &, int, float)
{
    return refuse("getInputDesc should not be called here!\n");
}

bool
DC_EvalContext::getInputFullSize(int &, int &, int, float)
{
    return refuse("getInputFullSize should not be called here!\n");
}

bool
DC_EvalContext::getInputRange(UT_FrameRange &, int)
{
    return refuse("getInputRange should not be called here!\n");
}
