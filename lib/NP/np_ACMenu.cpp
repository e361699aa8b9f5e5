/*
 * Fills a strip of key commands for one parameter widget and refreshes their enabled state
 * whenever the columns are updated. updateColumns drives it: build runs once, getStates questions
 * the widget, and the answers are copied to the items. Item indexes both myItems and
 * States::enabled, so the two must keep the same order.
 */
#include "np_ACMenu.h"

#include "CMD_Manager.h"
#include "NP_Base.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "SI_Button.h"
#include "SI_MenuButton.h"
#include "UI_Button.h"
#include "UI_Value.h"

namespace {

CMD_Command *
command(const char *name)
{
    // Without a command manager the result is null, and the item is still added, with a null
    // command.
    CMD_Manager *manager = CMD_Manager::get();
    return manager ? manager->findCommand(nullptr, name) : nullptr;
}

struct InterpItem
{
    const char *label;
    const char *command;
};
// The second string is the key given to findCommand; the first is only the label shown.
const InterpItem theInterpItems[] = {
    {"Change Interp to Constant", "Convert Segment to Constant"},
    {"Change Interp to Linear", "Convert Segment to Linear"},
    {"Change Interp to Bezier", "Convert Segment to Bezier"},
    {"Change Interp to Ease", "Convert Segment to Ease"},
    {"Change Interp to Ease In", "Convert Segment to Ease In"},
    {"Change Interp to Ease Out", "Convert Segment to Ease Out"},
    {"Change Interp to Quintic", "Convert Segment to Quintic"},
    {"Change Interp to Cubic", "Convert Segment to Cubic"},
    {"Change Interp to Expression", "Convert Segment to Expression"},
};

} // namespace

np_ACMenu::np_ACMenu(NP_Base *widget)
    : SI_MenuStrip(0), myWidget(widget), myValue(new UI_Value()), myFloatDisplay(new UI_Value(0))
{
}

np_ACMenu::~np_ACMenu()
{
    // The items go first because the Float Display toggle was built on myFloatDisplay.
    clearItems();
    delete myValue;
    delete myFloatDisplay;
}

np_ACMenu::States
np_ACMenu::getStates(NP_Base &w)
{
    States s{};
    const bool key = w.isKeyAtCurrentTime();
    const bool animated = w.isAnimated();
    s.enabled[ADD_KEY] = !key;
    s.enabled[DELETE_KEY] = key;
    s.enabled[DELETE_ALL_KEYS] = animated;
    s.enabled[FACTORY_DEFAULT] = !w.isAtDefault();
    s.enabled[FLOAT_DISPLAY] = w.canScaleAsFloat();
    // The toggle reads as set only where scaling as float is possible, so a disabled item is not
    // shown as on.
    s.floatDisplaySet = s.enabled[FLOAT_DISPLAY] && w.isScaledAsFloat();
    s.enabled[INTERPOLATION] = w.hasCurrentSegment();
    const int type = w.getDecl() ? w.getDecl()->getBaseType() : -1;
    const bool list = type == PRM_TYPE_VAR_LIST || type == PRM_TYPE_STATIC_LIST;
    // A constant non-list parameter qualifies, an animated one only while its current segment is
    // an expression, and a list type never.
    s.enabled[EXPRESSION] = !list && (w.isCurrentSegmentExpression() || !animated);
    return s;
}

void
np_ACMenu::build()
{
    myItems[ADD_KEY] = addItem("Add key", command("Add Keyframe"));
    myItems[DELETE_KEY] = addItem("Delete key", command("Delete Keyframe"));
    myItems[DELETE_ALL_KEYS] = addItem("Delete all keys", command("Delete All Keyframes"));
    myItems[FACTORY_DEFAULT] =
        addItem("Reset to project defaults", command("Restore Factory Defaults"));
    myItems[FLOAT_DISPLAY] = addItem("Float Display", command("Toggle Scaled As Float Mode"),
                                     UI_Button::TOGGLE, 0, myFloatDisplay);
    myInterpolation = new SI_MenuStrip(0);
    for (const InterpItem &item : theInterpItems)
        myInterpolation->addItem(item.label, command(item.command));
    auto *cascade = new SI_MenuButton("Change Interpolation", myInterpolation, 14, true);
    appendItem(cascade);
    // The button stands for the whole submenu; its nine entries get no enabled state of their own
    // here.
    myItems[INTERPOLATION] = cascade;
    myItems[EXPRESSION] = addItem("Edit Expression...", command("Launch Expression Editor"));
}

void
np_ACMenu::updateColumns()
{
    // The first slot doubles as the sign that the menu was built.
    if (!myItems[ADD_KEY])
        build();
    if (myWidget)
    {
        const States s = getStates(*myWidget);
        for (int i = 0; i < NUM_ITEMS; ++i)
            if (myItems[i])
                myItems[i]->setEnabled(s.enabled[i]);
        // The value is written and announced only when it differs, so repeated updates with the
        // same state send no notice.
        if (myFloatDisplay->getInt() != (s.floatDisplaySet ? 1 : 0))
        {
            myFloatDisplay->setInt(s.floatDisplaySet ? 1 : 0);
            myFloatDisplay->changed(nullptr, UI_VALUE_CHANGED);
        }
    }
    // The base class comes last, so that it works on items already built and enabled.
    SI_MenuStrip::updateColumns();
}
