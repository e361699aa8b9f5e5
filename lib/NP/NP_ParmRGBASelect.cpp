/*
 * Builds a strip of channel toggles over one integer mask and limits it to the channels the image
 * has. createFeels makes the strip and applies the limit once; update and outOfDate apply it again
 * after the base class has done its own work.
 */
#include "NP_ParmRGBASelect.h"

#include "LO_AttributesList.h"
#include "LO_RGBAODecal.h"
#include "PRM_Base.h"
#include "SI_ButtonStrip.h"
#include "UI_Button.h"
#include "UI_ButtonStrip.h"
#include "UI_Container.h"
#include "UI_Value.h"
#include "UT_CharString.h"

namespace {

const int theNumChannels = 5;
// The attribute set of the channel toggles.
const int theDecalSet = 12;
const unsigned theDecalKind = 7;

} // namespace

NP_ParmRGBASelect::~NP_ParmRGBASelect() = default;

UI_Feel *
NP_ParmRGBASelect::createFeels(int column, NP_Base *owner, bool flat, bool noAligned)
{
    setUIValue(new UI_Value(0));
    UT_CharString label;
    getParmLabel(label);
    myStrip = new SI_ButtonStrip(UI_ButtonStrip::MASK, nullptr, 6, false);
    myStrip->setValue(getUIValue());
    LO_AttributesList *list = LO_AttributesList::get();
    LO_Attributes *set = list ? list->getAttributes(theDecalSet) : nullptr;
    // The loop index is both the decal's channel and the button's position, which enableChannels
    // relies on.
    for (int i = 0; i < theNumChannels; ++i)
    {
        auto *button =
            new UI_Button(UI_Button::TOGGLE, new LO_RGBAODecal(i, set, theDecalKind), 0, 0);
        myStrip->addChild(button);
    }
    UI_Feel *top = buildValueRow(myStrip, label.buffer(), column, owner, flat, noAligned);
    enableByImage();
    return top;
}

// With a count of 3, buttons 0 to 2 are enabled and 3 and 4 disabled. Before createFeels there is
// no strip and the call does nothing.
void
NP_ParmRGBASelect::enableChannels(int count)
{
    if (!myStrip)
        return;
    for (int i = 0; i < myStrip->getNumChildren(); ++i)
        myStrip->getChild(i)->setEnabled(i < count);
}

// A disabled parameter is left alone, or the limit would switch its buttons back on.
void
NP_ParmRGBASelect::enableByImage()
{
    if (getParm() && getParm()->hasFlag(PRM_Base::FLAG_ENABLED))
        enableChannels(getNumChannels());
}

void
NP_ParmRGBASelect::update(const OP_Notify *note)
{
    NP_ParmUnary::update(note);
    enableByImage();
}

void
NP_ParmRGBASelect::outOfDate()
{
    NP_ParmUnary::outOfDate();
    enableByImage();
}
