/*
 * Picks a screen colour into one entry of a shared palette and shows that entry's values. The
 * index value ties the parts together: the strip is bound to it, its change runs sample(), and a
 * finished pick writes to the entry it names. A pick runs from startPick() to npPicked() or
 * npCanceled(), and both let the dropper go. start() has to come before the first pick, since it
 * makes the one colour object that the tools share.
 */
#include "IV_ToolColorPicker.h"

#include "IM_Img.h"
#include "IM_ImgDesc.h"
#include "IV_ColorPaletteImage.h"
#include "IV_State.h"
#include "IV_ToolCreator.h"
#include "RE_Event.h"
#include "SI_ColorPaletteStrip.h"
#include "SI_Container.h"
#include "SI_EyeDropperMenuButton.h"
#include "SI_Looks.h"
#include "SI_State.h"
#include "UI_ActionSetValue.h"
#include "UI_Color.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_LayoutVertical.h"
#include "UI_Value.h"
#include "UI_ValueHolders.h"
#include "UI_ValueName.h"
#include "UT_PickMode.h"
#include "iv_TCPEyeDropper.h"

#include <cstring>

namespace {

const char *const theCurrentKey = "colorpicker_current";
const char *const theActionKey = "colorpicker_action";

// Made by start() and deleted by stop(). The tools have one picked colour between them, so
// startPick() sets its style and mode anew from its own tool's button.
IV_ToolCreator *theCreator = nullptr;
UI_Color *thePickedColor = nullptr;

} // namespace

bool
IV_ToolColorPicker::start()
{
    // Each object is made only when absent, so a second start() keeps the pointers already handed
    // out.
    if (!thePickedColor)
        thePickedColor = new UI_Color;
    if (!theCreator)
        theCreator = new IV_ToolCreator("Color Picker", "colorpicker",
                                        &IV_ToolColorPicker::create, false, false);
    return thePickedColor && theCreator;
}

void
IV_ToolColorPicker::stop()
{
    delete theCreator;
    theCreator = nullptr;
    delete thePickedColor;
    thePickedColor = nullptr;
}

IV_ToolCreator *
IV_ToolColorPicker::getCreator()
{
    return theCreator;
}

UI_Color *
IV_ToolColorPicker::getPickedColor()
{
    return thePickedColor;
}

IV_Tool *
IV_ToolColorPicker::create(IV_ToolCreator *creator, IV_State *state)
{
    return new IV_ToolColorPicker(creator, state);
}

IV_ToolColorPicker::IV_ToolColorPicker(IV_ToolCreator *creator, IV_State *state)
    : IV_ToolColorDisplay(creator, state, false, false), myIndex(new UI_Value(0))
{
    myIndex->addInterest(this, static_cast<UI_EventMethod>(&IV_ToolColorPicker::onIndexChange));
    if (IV_ColorPaletteImage *palette = IV_ColorPaletteImage::get())
        palette->followProject();
    // The index must exist by now, because the strip is bound to it; sample() follows so that the
    // widgets are there for the first values. Called from a constructor, both run this class's
    // versions, even for a derived class.
    buildContents();
    sample();
}

IV_ToolColorPicker::~IV_ToolColorPicker()
{
    // The interest goes first, so that a change of the index while the widgets are removed cannot
    // run sample() on a tool being destroyed.
    myIndex->removeInterest(this);
    // The strip follows the index: the widgets go first.
    removeAllChildren();
    // These pointed at children just removed; startPick(), endPick() and save() test them for
    // null.
    myAction = nullptr;
    myDropper = nullptr;
    delete myIndex;
}

void
IV_ToolColorPicker::buildContents()
{
    auto *row = new SI_Container(true, 3, new UI_LayoutHorizontal(1, 0, 5, 0, false));
    row->addChild(new UI_Feel(nullptr, 1, 1));
    myDropper = new iv_TCPEyeDropper(this);
    myDropper->setHelpTag("colorpicker_eyedropper");
    row->addChild(myDropper);
    auto *column = new SI_Container(true, 0, new UI_LayoutVertical(0, 0, 0, 0, false));
    myAction = new SI_EyeDropperMenuButton(SI_Looks::OPTION_MENU_BUTTON, true, true);
    column->addChild(myAction);
    row->addChild(column);
    addChild(row);

    if (IV_ColorPaletteImage *palette = IV_ColorPaletteImage::get())
    {
        auto *strip =
            new SI_ColorPaletteStrip(palette, new UI_LayoutHorizontal(0, 0, 1, 4, false), 16, 2);
        strip->setValue(myIndex);
        addChild(strip);
    }
    // Called last, so that the base's widgets follow the row and the strip among the children.
    IV_ToolColorDisplay::buildContents();
}

void
IV_ToolColorPicker::sample()
{
    // Stays empty without a palette or without colours; showValues() is still called then, so the
    // display does not keep an old entry's values.
    std::vector<float> values;
    IV_ColorPaletteImage *palette = IV_ColorPaletteImage::get();
    if (palette)
        palette->followProject();
    // The index may come from a saved state and is wrapped to the palette's size: with 8 colours,
    // 10 gives entry 2, and -1 becomes the largest unsigned number and gives entry 7. The test for
    // colours also keeps the modulo from dividing by zero.
    if (palette && palette->getNumColors() > 0)
        values = palette->getEntry(unsigned(myIndex->getInt()) % palette->getNumColors())
                     .myComponents;
    IM_Img *image = getState() ? getState()->getSourceImage(0) : nullptr;
    if (image)
        showValues(values, *image);
    else
        showValues(values, IM_ImgDesc());
}

void
IV_ToolColorPicker::onIndexChange(UI_Event *)
{
    sample();
}

void
IV_ToolColorPicker::startPick(RE_Event &event)
{
    if (!thePickedColor)
        return;
    // Set before the pick begins, so that it samples the way this tool's button says. Without a
    // button the colour keeps its last settings.
    if (myAction)
    {
        thePickedColor->setPickStyle(myAction->areaKind());
        thePickedColor->setPickMode(myAction->statistic());
    }
    UI_Feel::beginPick(event, thePickedColor->getAddress(), 7, 8, 9);
}

void
IV_ToolColorPicker::endPick()
{
    if (!myDropper)
        return;
    // The toggle is let go as well, so that the next click picks again.
    myDropper->setSelected(false);
    myDropper->setPressed(false);
    myDropper->refresh(UI_REFRESH_POSTED);
}

void
IV_ToolColorPicker::npPicked(const MSG_Address &data, int)
{
    // The pick names its colour by address; when the lookup finds none, the shared colour is used.
    UI_Color *color = UI_Color::lookup(data);
    if (!color)
        color = thePickedColor;
    IV_ColorPaletteImage *palette = IV_ColorPaletteImage::get();
    if (palette)
        palette->followProject();
    // Wrapped just as in sample(), so the entry written is the entry shown. Without a palette or
    // colours the pick is dropped, but the dropper is still let go below.
    if (color && palette && palette->getNumColors() > 0)
    {
        std::vector<float> components;
        color->getComponents(components);
        palette->setColor(unsigned(myIndex->getInt()) % palette->getNumColors(), components);
    }
    // Called directly, because writing an entry leaves the index as it was and so does not run
    // onIndexChange().
    sample();
    endPick();
}

void
IV_ToolColorPicker::npCanceled(const MSG_Address &)
{
    endPick();
}

bool
IV_ToolColorPicker::hasChanges()
{
    // Only the index and the sampling choice count as the picker's own changes; the colours in the
    // palette do not.
    return IV_ToolColorDisplay::hasChanges() || myIndex->getInt() != 0 ||
           (myAction && myAction->selectedIndex() != 0);
}

bool
IV_ToolColorPicker::save(int indent, OS_Stream &os)
{
    if (!IV_ToolColorDisplay::save(indent, os))
        return false;
    if (!SI_State::saveInt(indent, os, theCurrentKey, myIndex->getInt(), 0))
        return false;
    // The button's index serves directly as the pick mode, and onColorpickerAction() selects by
    // the mode it finds, so the button's items must stay in the order of the pick modes.
    const char *token =
        UTpickModeToken(myAction ? myAction->selectedIndex() : 0, true, true);
    return SI_State::saveString(indent, os, theActionKey, token ? token : "scrub_avg",
                                "scrub_avg");
}

using Values = MSG_Handlers<IV_ToolColorPicker>;
const Values IV_ToolColorPicker::theValues = {
    Values::on<&IV_ToolColorPicker::onColorpickerCurrent>(UI_ValueName::getTable(),
                                                          UI_ValueName::COLORPICKER_CURRENT),
    Values::on<&IV_ToolColorPicker::onColorpickerAction>(UI_ValueName::getTable(),
                                                         UI_ValueName::COLORPICKER_ACTION),
};

void
IV_ToolColorPicker::addValueHolders(UI_ValueHolders &holders)
{
    IV_ToolColorDisplay::addValueHolders(holders);
    holders.add(theValues, *this);
}

void
IV_ToolColorPicker::onColorpickerCurrent(const UI_ActionSetValue &action)
{
    int index = myIndex->getInt();
    bool changed = false;
    SI_State::setInt(action, nullptr, index, changed);
    if (changed)
    {
        myIndex->setInt(index);
        // setInt() is followed by this explicit notice, which leads to onIndexChange() and so to
        // the new entry's values.
        myIndex->changed(nullptr, UI_VALUE_CHANGED);
    }
}

void
IV_ToolColorPicker::onColorpickerAction(const UI_ActionSetValue &action)
{
    // Anything but one of the six sampling tokens leaves the choice.
    int mode = 0;
    if (myAction && UTpickModeFind(action.getValueText(0), mode, true, true))
        myAction->select(mode);
}
