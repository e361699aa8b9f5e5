/*
 * Sets a width and height pair from a menu of resolutions. The menu list notifies
 * resolutionChosen, which turns the chosen index into two numbers for applyResolution. That builds
 * a message for each member that can take its number, then posts them together as one change.
 */
#include "NP_SizeList.h"

#include "COPUI_ResolutionsMenuList.h"
#include "MSG_Message.h"
#include "NP_State.h"
#include "OP_Action.h"
#include "OP_ActionParmSet.h"
#include "OP_Parameters.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_Parm.h"
#include "SI_Container.h"
#include "SI_MenuButton.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UT_Frame.h"

#include <memory>
#include <vector>

NP_SizeList::NP_SizeList(OP_Node *node, PRM_Base *parm, NP_State *state)
    : NP_StaticList(node, parm, state), myResolutions(new COPUI_ResolutionsMenuList())
{
    myResolutions->addInterest(this,
                               static_cast<UI_EventMethod>(&NP_SizeList::resolutionChosen));
}

NP_SizeList::~NP_SizeList()
{
    // The menu button is bound to the resolutions: the feels go first.
    deleteChildren();
    delete getTopFeel();
    // Base destructors run after this body, so the pointer is cleared to keep them from finding a
    // deleted feel.
    setTopFeel(nullptr);
    myResolutions->removeInterest(this);
    delete myResolutions;
}

void
NP_SizeList::addExtraControls(UI_Container *, UI_Container *column)
{
    if (!column)
        return;
    auto *box = new SI_Container(true, 6, new UI_LayoutHorizontal(0, 0, 0, 0, false));
    box->addChild(new SI_MenuButton(nullptr, "Size Menu", myResolutions, 11, false));
    column->addChild(box);
}

void
NP_SizeList::resolutionChosen(UI_Event *event)
{
    // A UI_VALUE_NEW notice is not a choice and sends nothing; a null event passes on to the label
    // check.
    if (event && event->getReason() == UI_VALUE_NEW)
        return;
    const int index = myResolutions->getInt();
    if (!myResolutions->getChosenLabel())
        return;
    applyResolution(COPUI_ResolutionsMenuList::getWidth(index),
                    COPUI_ResolutionsMenuList::getHeight(index));
}

void
NP_SizeList::applyResolution(int width, int height)
{
    const UT_Frame now = getState() ? getState()->getCurrentTime() : UT_Frame(1.0f);
    std::vector<std::unique_ptr<MSG_Message>> messages;
    const int sizes[2] = {width, height};
    // Member 0 takes the width and member 1 the height; a missing child or one without a PRM_Parm
    // is skipped.
    for (int m = 0; m < 2; ++m)
    {
        NP_Base *child = getChild(m);
        auto *parm = child ? dynamic_cast<PRM_Parm *>(child->getParm()) : nullptr;
        const PRM_Decl *decl = child ? child->getDecl() : nullptr;
        if (!parm || !decl)
            continue;
        UT_Value value;
        if (decl->getBaseType() == PRM_TYPE_INT)
        {
            value = UT_Value(sizes[m]);
        }
        else if (decl->getFlags() & (0x100u | 0x200u))
        {
            const float reference = float(child->getRangeFrame());
            // No stored form relative to a frame of 0: show the old value.
            if (reference == 0.0f)
            {
                child->refresh();
                continue;
            }
            // Stored as a fraction of the range frame: 1920 with a range frame of 1280 becomes
            // 1.5.
            value = UT_Value(float(sizes[m]) / reference);
        }
        else
        {
            continue;
        }
        // With animate controls, the kind of edit depends on the parameter, auto-key and the
        // current frame, and may be refused. Without them it is a plain set.
        const int subType =
            getAnimateControls()
                ? OP_Parameters::valueEditAction(*parm, getState() && getState()->getAutoKey(), now)
                : int(OP_ACTION_SET_PARM);
        if (subType == OP_Parameters::EDIT_REFUSED)
        {
            child->refresh();
            continue;
        }
        messages.emplace_back(
            new OP_ActionParmSet(getAddress(), subType, parm->getId(), now, value, true));
    }
    // Leaving before beginChange avoids opening a change with nothing in it.
    if (messages.empty())
        return;
    beginChange("parameter change");
    for (std::unique_ptr<MSG_Message> &msg : messages)
        post(msg.release());
    endChange();
}
