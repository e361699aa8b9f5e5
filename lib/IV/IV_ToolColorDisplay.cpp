/*
 * Shows a sampled colour as text lines and swatches, in the colour type chosen from a menu. A new
 * colour type, a change of current buffer and a new source image all lead to sample(); values come
 * back in through showPosition or showValues, which fill the widgets made by buildContents. The
 * colour type is also saved under a key made from the creator's name and can be set by name
 * through the value holders.
 */
#include "IV_ToolColorDisplay.h"

#include "IM_ImgDesc.h"
#include "IV_ColorValueText.h"
#include "IV_Notify.h"
#include "IV_ToolCreator.h"
#include "LO_AttributesList.h"
#include "LO_ColorSwatchColor.h"
#include "LO_PositionDecal.h"
#include "SI_Container.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "SI_OptionMenuButton.h"
#include "SI_State.h"
#include "UI_ActionSetValue.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_LayoutVertical.h"
#include "UI_ValueHolders.h"
#include "UI_ValueName.h"

#include <string>

namespace {

// Null when there is no attributes list; the looks are then made with null attributes.
LO_Attributes *
attributes(int set)
{
    LO_AttributesList *list = LO_AttributesList::get();
    return list ? list->getAttributes(set) : nullptr;
}

// A swatch feel of the size, showing no colour.
UI_Feel *
makeSwatch(int width, int height)
{
    auto *look = new LO_ColorSwatchColor(attributes(18), 2, 2, 31);
    look->setShowColor(false);
    return new UI_Feel(look, width, height);
}

} // namespace

IV_ToolColorDisplay::IV_ToolColorDisplay(IV_ToolCreator *creator, IV_State *state,
                                         bool showAlpha, bool showPosition)
    : IV_Tool(creator, state), myColorType(new IV_ColorTypeMenu), myShowAlpha(showAlpha),
      myShowPosition(showPosition)
{
    // The destructor withdraws this interest before it deletes the colour type, so no event
    // reaches a tool that is half gone.
    myColorType->addInterest(
        this, static_cast<UI_EventMethod>(&IV_ToolColorDisplay::onColorTypeChange));
    // The tool's colour type name is one of the value names; a tool of
    // another creator has none that set_value sets.
    UI_ValueName::getTable().findCode(getColorSpaceKey().c_str(), myColorSpaceName);
}

IV_ToolColorDisplay::~IV_ToolColorDisplay()
{
    myColorType->removeInterest(this);
    // The menu button follows the colour type: the widgets go first.
    removeAllChildren();
    delete myColorType;
}

// Used both to save the colour type and, in the constructor, to find which value name belongs to
// this tool; the two therefore stay in step.
std::string
IV_ToolColorDisplay::getColorSpaceKey() const
{
    return std::string(getCreator() ? getCreator()->getName() : "") + "_colorspace";
}

void
IV_ToolColorDisplay::buildContents()
{
    auto *menu = new SI_OptionMenuButton(myColorType, SI_Looks::OPTION_MENU_BUTTON);
    menu->setHelpTag("colordisplay_colorspace");
    addChild(menu);

    auto *row = new SI_Container(true, 0, new UI_LayoutHorizontal(0, 0, 4, 0, false));
    auto *lines = new SI_Container(true, 0, new UI_LayoutVertical(2, 0, 0, 0, false));
    // Placeholders of dashes, shown until the first values arrive.
    const char *first[3] = {"R: ------", "G: ------", "B: ------"};
    for (int k = 0; k < 3; ++k)
    {
        myLabels[k] = new SI_Label(first[k], SI_Looks::LABEL);
        lines->addChild(myLabels[k]);
    }
    // The alpha line and swatch and the position row are optional. The show methods test for their
    // widgets, so a tool built without them needs no separate path.
    if (myShowAlpha)
    {
        myAlphaLabel = new SI_Label("A: ------", SI_Looks::LABEL);
        lines->addChild(myAlphaLabel);
    }
    row->addChild(lines);
    auto *swatches = new SI_Container(true, 0, new UI_LayoutVertical(2, 0, 0, 0, false));
    mySwatch = makeSwatch(50, 40);
    swatches->addChild(mySwatch);
    if (myShowAlpha)
    {
        myAlphaSwatch = makeSwatch(50, 20);
        swatches->addChild(myAlphaSwatch);
    }
    row->addChild(swatches);
    addChild(row);

    if (myShowPosition)
    {
        auto *position = new SI_Container(true, 0, new UI_LayoutHorizontal(5, 0, 4, 0, false));
        position->addChild(new UI_Feel(new LO_PositionDecal(attributes(18), 31), 14, 14));
        myPositionLabel = new SI_Label("XY: ----x----", SI_Looks::LABEL);
        position->addChild(myPositionLabel);
        addChild(position);
    }
}

// Does nothing for a null swatch or one with another kind of look, which lets showValues pass the
// optional alpha swatch unchecked.
void
IV_ToolColorDisplay::showSwatch(UI_Feel *swatch, bool show, const UT_Color &color)
{
    auto *look = swatch ? dynamic_cast<LO_ColorSwatchColor *>(swatch->getLook()) : nullptr;
    if (!look)
        return;
    look->setShowColor(show);
    // When hidden, the look keeps its previous colour; only the flag changes.
    if (show)
        look->setColor(color);
    swatch->refresh(UI_REFRESH_POSTED);
}

void
IV_ToolColorDisplay::showValues(const std::vector<float> &values, const IM_ImgDesc &desc)
{
    // The text object does the conversion to the chosen colour type and also decides whether there
    // is a swatch to show.
    const IV_ColorValueText text(values, desc, myColorType ? myColorType->getInt() : -1);
    for (int k = 0; k < 3; ++k)
        if (myLabels[k])
            myLabels[k]->setText(text.getComponent(k).c_str());
    if (myAlphaLabel)
        myAlphaLabel->setText(text.getAlpha().c_str());
    showSwatch(mySwatch, text.hasSwatch(), text.getSwatch());
    // Alpha is drawn as a grey with three equal components, so 0.5 shows as a mid grey.
    const float a = text.getAlphaSwatch();
    showSwatch(myAlphaSwatch, text.hasAlphaSwatch(), UT_Color(UT_Color::RGB, a, a, a));
    refresh(UI_REFRESH_POSTED);
}

void
IV_ToolColorDisplay::showPosition(const std::vector<float> &values, const IM_ImgDesc &desc,
                                  int x, int y)
{
    // Position 120, 45 reads "XY: 120x45". The values are shown even when the tool has no position
    // label.
    if (myPositionLabel)
        myPositionLabel->setText(
            ("XY: " + std::to_string(x) + "x" + std::to_string(y)).c_str());
    showValues(values, desc);
}

void
IV_ToolColorDisplay::onColorTypeChange(UI_Event *)
{
    // The values on show were formatted for the previous colour type, so they are sampled again
    // rather than converted from the text.
    sample();
}

using IV_ToolColorDisplayHandlers = MSG_Handlers<IV_ToolColorDisplay>;

// Both notices can change the image under the sample, so both end in a new sample.
const IV_ToolColorDisplayHandlers IV_ToolColorDisplay::theHandlers = {
    IV_ToolColorDisplayHandlers::on<&IV_ToolColorDisplay::onCurrentBuffer>(
        IV_Notify::getTable(), IV_Notify::CURRENT_BUFFER),
    IV_ToolColorDisplayHandlers::on<&IV_ToolColorDisplay::onSourceImage>(
        IV_Notify::getTable(), IV_Notify::SOURCE_IMAGE),
};

MSG_Message *
IV_ToolColorDisplay::handleMessage(MSG_Message *msg)
{
    // The base class's handling is passed as the fallback for messages outside this tool's table.
    return theHandlers.handle(*this, msg, [&] { return IV_Tool::handleMessage(msg); });
}

void
IV_ToolColorDisplay::onCurrentBuffer(const IV_Notify &)
{
    sample();
}

void
IV_ToolColorDisplay::onSourceImage(const IV_Notify &)
{
    sample();
}

bool
IV_ToolColorDisplay::hasChanges()
{
    // Colour type 0 is the default here and in save; the two must agree, or a changed type could
    // be missed when saving.
    return IV_Tool::hasChanges() || myColorType->getInt() != 0;
}

bool
IV_ToolColorDisplay::save(int indent, OS_Stream &os)
{
    // The colour type is written only if the base's part succeeded, so a failure is returned at
    // once.
    return IV_Tool::save(indent, os) &&
           SI_State::saveMenu(indent, os, getColorSpaceKey().c_str(), *myColorType, 0);
}

using Values = MSG_Handlers<IV_ToolColorDisplay>;
// Two tables share one handler but differ in the name they take. A tool registers just the one
// that matches its own key, so setting the picker's colour type does not also set the display's.
const Values IV_ToolColorDisplay::thePickerValues = {
    Values::on<&IV_ToolColorDisplay::onColorspace>(UI_ValueName::getTable(),
                                                   UI_ValueName::COLORPICKER_COLORSPACE),
};
const Values IV_ToolColorDisplay::theDisplayValues = {
    Values::on<&IV_ToolColorDisplay::onColorspace>(UI_ValueName::getTable(),
                                                   UI_ValueName::COLORDISPLAY_COLORSPACE),
};

// Chooses by the name code looked up in the constructor; null for a tool whose key is neither of
// the two.
const Values *
IV_ToolColorDisplay::valuesOf() const
{
    switch (myColorSpaceName)
    {
    case UI_ValueName::COLORPICKER_COLORSPACE:
        return &thePickerValues;
    case UI_ValueName::COLORDISPLAY_COLORSPACE:
        return &theDisplayValues;
    default:
        return nullptr;
    }
}

void
IV_ToolColorDisplay::addValueHolders(UI_ValueHolders &holders)
{
    // The base registers the expanded key first, in the order derived tools are meant to keep.
    IV_Tool::addValueHolders(holders);
    // Another tool's colour type name is left to that tool.
    if (const Values *values = valuesOf())
        holders.add(*values, *this);
}

void
IV_ToolColorDisplay::onColorspace(const UI_ActionSetValue &action)
{
    bool changed = false;
    SI_State::setMenu(action, nullptr, *myColorType, changed);
    // Announced only when the action really changed the menu, so setting the current type again
    // causes no new sample.
    if (changed)
        myColorType->changed(nullptr, UI_VALUE_CHANGED);
}
