/*
 * Assembles the pickers and sliders around one outer colour value and runs the eye dropper. Two
 * values are at work: the outer one, which valueChanged hands to the five editors, and the picker
 * choice, which links the icon buttons to the switcher's pages. A pick starts in beginPick, which
 * sets up the pick colour shared by all editors, and comes back through npPicked, which copies the
 * result into the outer value and announces it. The editors then follow as listeners of that
 * value.
 */
#include "SI_ColorEditor.h"

#include "RE_Event.h"
#include "SI_ButtonStrip.h"
#include "SI_CLUEdit.h"
#include "SI_EyeDropperMenuButton.h"
#include "SI_HSVCircle.h"
#include "SI_HSVSquare.h"
#include "SI_HSVsliders.h"
#include "SI_Looks.h"
#include "SI_RGBsliders.h"
#include "UI_Color.h"
#include "UI_LayoutHorizontal.h"
#include "UI_LayoutOverlap.h"
#include "UI_LayoutVertical.h"
#include "UI_Switcher.h"
#include "UI_TextEdit.h"
#include "si_CEEyeDropper.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Null until createPickColor runs; until then beginPick does nothing. As it is shared, its style
// and mode are set anew for a pick rather than kept per editor.
UI_Color *thePickColor = nullptr;

} // namespace

bool
SI_ColorEditor::createPickColor()
{
    // A repeated call keeps the existing colour, so addresses already given out stay good.
    if (!thePickColor)
        thePickColor = new UI_Color();
    return thePickColor != nullptr;
}

void
SI_ColorEditor::destroyPickColor()
{
    delete thePickColor;
    // Cleared so that a later create makes a new colour and beginPick sees that there is none.
    thePickColor = nullptr;
}

UI_Color *
SI_ColorEditor::getPickColor()
{
    return thePickColor;
}

SI_ColorEditor::SI_ColorEditor(bool hasAlpha, bool hasOpacity, bool hasEyeDropper)
    : SI_Container(true, SI_Looks::CONTAINER, new UI_LayoutHorizontal(0, 2, 0, 0, false)),
      myPickerChoice(0)
{
    // Number of colour components: 3 for plain RGB, 3 + 1 + 1 = 5 with alpha and opacity.
    const int count = 3 + int(hasAlpha) + int(hasOpacity);

    auto *left = new SI_Container(true, SI_Looks::NONE, new UI_LayoutVertical(1, 0, 0, 0, false));
    auto *tools =
        new SI_Container(true, SI_Looks::NONE, new UI_LayoutHorizontal(0, 0, 3, 0, false));
    myPickerButtons = new SI_ButtonStrip(2, new UI_LayoutHorizontal(0, 0, 0, 0, false),
                                         SI_Looks::COMPLEX_WIDGET, true);
    // The order must match that of the pages added to the switcher below. Both follow
    // myPickerChoice, so button 0 belongs to the HSV square, 1 to the HSV circle and 2 to the
    // chroma square.
    for (const char *set : {"SVSquare", "HSCircle", "CLUSquare"})
        myPickerButtons->addIconButton(set, nullptr, 3, SI_Looks::INSET_BUTTON, nullptr, 0, 0);
    myPickerButtons->setValue(&myPickerChoice);
    tools->addChild(myPickerButtons);
    if (hasEyeDropper)
    {
        auto *dropper = new SI_Container(true, SI_Looks::COMPLEX_WIDGET,
                                         new UI_LayoutHorizontal(0, 0, 1, 0, false));
        mySamplingMenu = new SI_EyeDropperMenuButton(SI_Looks::INSET_MENU_BUTTON, true, true);
        dropper->addChild(mySamplingMenu);
        myEyeDropper = new si_CEEyeDropper(this);
        dropper->addChild(myEyeDropper);
        tools->addChild(dropper);
    }
    left->addChild(tools);

    SI_Looks *looks = SI_Looks::get();
    mySwitcher = new UI_Switcher(new UI_LayoutOverlap(2, 0, 0),
                                 looks ? looks->getLook(SI_Looks::PANEL) : nullptr, 0, 0);
    // Measured with every page, so a change of page keeps the size.
    mySwitcher->setFitAllPages(true);
    myHsvSquarePanel = new SI_HSVSquare(count, 0);
    myHsvCirclePanel = new SI_HSVCircle(count, 0);
    myCluPanel = new SI_CLUEdit(count, 0);
    mySwitcher->addChild(myHsvSquarePanel);
    mySwitcher->addChild(myHsvCirclePanel);
    mySwitcher->addChild(myCluPanel);
    mySwitcher->setValue(&myPickerChoice);
    left->addChild(mySwitcher);
    addChild(left);

    auto *right =
        new SI_Container(true, SI_Looks::NONE, new UI_LayoutVertical(0, 0, 0, 0, false));
    right->setStretchHorizontal(true);
    right->setStretchVertical(true);
    myRgbSliders = new SI_RGBsliders(hasAlpha, hasOpacity, 0);
    myRgbSliders->setStretchHorizontal(true);
    right->addChild(myRgbSliders);
    myHsvSliders = new SI_HSVsliders(count, 0);
    myHsvSliders->setStretchHorizontal(true);
    right->addChild(myHsvSliders);
    addChild(right);
}

SI_ColorEditor::~SI_ColorEditor()
{
    // The children (among them the switcher and the strip, which listen to
    // the choice) go before the choice.
    removeAllChildren();
    myRgbSliders = nullptr;
    myHsvSliders = nullptr;
    myHsvSquarePanel = nullptr;
    myHsvCirclePanel = nullptr;
    myCluPanel = nullptr;
    mySamplingMenu = nullptr;
    myEyeDropper = nullptr;
    myPickerButtons = nullptr;
    mySwitcher = nullptr;
}

void
SI_ColorEditor::valueChanged(int reason)
{
    if (reason == UI_VALUE_NEW)
    {
        UI_Value *outer = getValue();
        UI_Feel *editors[5] = {myRgbSliders, myHsvSliders, myHsvSquarePanel, myHsvCirclePanel,
                               myCluPanel};
        // A null value is passed on as well, so detaching the colour reaches the editors too.
        for (UI_Feel *editor : editors)
            if (editor)
                editor->setValue(outer);
    }
    SI_Container::valueChanged(reason);
}

void
SI_ColorEditor::beginPick(RE_Event &event)
{
    if (!thePickColor)
        return;
    // The menu is read at the start of each pick, so a change in it counts from the next one. An
    // editor without a menu leaves the shared colour's style and mode as they are.
    if (mySamplingMenu)
    {
        thePickColor->setPickStyle(mySamplingMenu->areaKind());
        thePickColor->setPickMode(mySamplingMenu->statistic());
    }
    UI_Feel::beginPick(event, thePickColor->getAddress(), 7, 8, 9);
}

void
SI_ColorEditor::npPicked(const MSG_Address &data, int phase)
{
    UI_Value *outer = getValue();
    // The address is turned back into the colour it belongs to; if that colour is gone or no value
    // is attached, the pick is dropped.
    UI_Color *color = UI_Color::lookup(data);
    if (!outer || !color)
        return;
    float components[5];
    int count = 0;
    color->getColor(components, &count);
    std::vector<float> values;
    // Read only for its size, which limits how many elements may be written.
    outer->getFloatVector(values);
    // With 4 picked components and a value of 3 floats, n is 3 and the alpha is dropped; with 3
    // components and a value of 5, alpha and opacity keep what they had.
    int n = std::min(count, int(values.size()));
    for (int i = 0; i < n; ++i)
        outer->setFloatElement(components[i], i);
    // Announced once after all elements are in, so listeners never see a half-written colour. The
    // phase is passed on, which lets them tell a running pick from a finished one.
    outer->changed(this, phase);
}

// Nothing is restored: the outer value keeps what the last npPicked wrote.
void
SI_ColorEditor::npCanceled(const MSG_Address &)
{
}

void
SI_ColorEditor::setScale(float scale)
{
    // Only the slider groups take the scale; the pickers are left alone.
    if (myRgbSliders)
        myRgbSliders->setScale(scale);
    if (myHsvSliders)
        myHsvSliders->setScale(scale);
}

void
SI_ColorEditor::setHelpTags(const char *r, const char *g, const char *b, const char *a,
                            const char *o)
{
    if (myRgbSliders)
        myRgbSliders->setHelpTags(r, g, b, a, o);
}

void
SI_ColorEditor::setHelpTexts(const char *r, const char *g, const char *b, const char *a,
                             const char *o)
{
    if (myRgbSliders)
        myRgbSliders->setHelpTexts(r, g, b, a, o);
}

namespace {

// Walks the tree of feels depth first and renames each text field it meets. The new name is built
// on the current one, so a second call would put the colour name in front again.
void
nameFieldsIn(UI_Feel *feel, const std::string &colorName)
{
    if (auto *edit = dynamic_cast<UI_TextEdit *>(feel))
    {
        // Copied before the field is renamed, as the new name is made from it. A field without a
        // channel gets the colour name alone.
        const std::string channel = edit->getFieldName();
        edit->setFieldName(channel.empty() ? colorName.c_str()
                                           : (colorName + " " + channel).c_str());
    }
    if (auto *container = dynamic_cast<UI_Container *>(feel))
        for (int i = 0; i < container->getNumChildren(); ++i)
            nameFieldsIn(container->getChild(i), colorName);
}

} // namespace

void
SI_ColorEditor::nameFields(const char *colorName)
{
    if (!colorName || !*colorName)
        return;
    nameFieldsIn(this, colorName);
}
