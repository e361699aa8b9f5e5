/*
 * Builds the strip that picks the figure mode and outline colour, and keeps the creators of this
 * strip and of the morph strip. A press changes a UI_Value, whose handler writes the viewer's
 * value table and sends an EXTRA_VALUE notice. That notice reaches updateFromState through
 * handleMessage, and the values are set again from the table, which clears the groups that lost
 * the mode. The table decides; the values only mirror it. On destruction the buttons must go
 * before the values they are bound to.
 */
#include "CIV_DockStripFigureEdit.h"

#include "CIV_DockStripMorphEdit.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_ChildId.h"
#include "IV_Dock.h"
#include "IV_Notify.h"
#include "IV_State.h"
#include "SI_ButtonStrip.h"
#include "SI_ColorPaletteOverlayOutline.h"
#include "SI_ColorPaletteStrip.h"
#include "SI_Container.h"
#include "SI_IconButton.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "UI_Button.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"
#include "UT_ValueMap.h"

#include <cstring>

namespace {

typedef MSG_Handlers<CIV_DockStripFigureEdit> Handlers;

// Null before makeCreators and again after deleteCreators, so the pair can be made anew.
DOCK_ChildCreator *theFigureCreator = nullptr;
DOCK_ChildCreator *theMorphCreator = nullptr;

DOCK_Child *
makeFigure(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, bool)
{
    // skipBuild keeps its default of false, so this strip builds its own groups in the
    // constructor.
    return new CIV_DockStripFigureEdit(creator, name, dock);
}

DOCK_Child *
makeMorph(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, bool)
{
    return new CIV_DockStripMorphEdit(creator, name, dock);
}

// A button's index here is its value in the group, so the order is tied to modeToButtons and
// onDraw: Spline, Ellipse and Rectangle are modes 0, 1 and 2. Icons and help tags are paired by
// index.
const char *const theDrawIcons[] = {"Figure Edit/Spline", "Figure Edit/Ellipse",
                                    "Figure Edit/Rectangle"};
const char *const theDrawHelp[] = {"figure_add_spline", "figure_add_ellipse",
                                   "figure_add_rectangle"};
// Index plus 3 gives the mode: Points is 3, Broken is 4.
const char *const theEditIcons[] = {"Figure Edit/Points", "Figure Edit/Broken"};
const char *const theEditHelp[] = {"figure_edit_points", "figure_edit_broken"};
// Index plus 5 gives the mode: Rotate is 5, Scale is 6.
const char *const theTransformIcons[] = {"Figure Edit/Rotate", "Figure Edit/Scale"};
const char *const theTransformHelp[] = {"figure_edit_rotate", "figure_edit_scale"};

// Hooks a method of the strip to a value. The cast drops the class from the member pointer's type,
// which holds only because the object registered with it really is a CIV_DockStripFigureEdit.
void
listen(UI_Value *value, CIV_DockStripFigureEdit *strip,
       void (CIV_DockStripFigureEdit::*method)(UI_Event *))
{
    value->addInterest(strip, static_cast<UI_EventMethod>(method));
}

} // namespace

const MSG_Handlers<CIV_DockStripFigureEdit> CIV_DockStripFigureEdit::theHandlers = {
    Handlers::on<&CIV_DockStripFigureEdit::onExtraValue>(IV_Notify::getTable(),
                                                         IV_Notify::EXTRA_VALUE),
};

// --- Creators ----------------------------------------------------------------

bool
CIV_DockStripFigureEdit::makeCreators()
{
    // Each creator is tested on its own, so a repeated call neither replaces nor lists one twice.
    if (!theFigureCreator)
    {
        // The other strips pass the same dock type and kind with the numbers 10, 11 and 0, so a
        // new strip needs a number of its own.
        theFigureCreator = new DOCK_ChildCreator("Figure Edit", "figureedit",
                                                 DOCK_ChildId(IV_Dock::DOCK_TYPE,
                                                              DOCK_ChildId::KIND_STRIP, 6),
                                                 DOCK_ChildCreator::DOCKABLE |
                                                 DOCK_ChildCreator::NOT_LEFT_RIGHT |
                                                 DOCK_ChildCreator::ORIENT_CONTENTS |
                                                 DOCK_ChildCreator::TOGGLE |
                                                 DOCK_ChildCreator::OWN_ROW |
                                                 DOCK_ChildCreator::SIDE_TOP, &makeFigure);
        DOCK_ChildCreator::registerCommands(theFigureCreator);
    }
    if (!theMorphCreator)
    {
        theMorphCreator = new DOCK_ChildCreator("Morph Edit", "morphedit",
                                                DOCK_ChildId(IV_Dock::DOCK_TYPE,
                                                             DOCK_ChildId::KIND_STRIP, 10),
                                                DOCK_ChildCreator::DOCKABLE |
                                                DOCK_ChildCreator::NOT_LEFT_RIGHT |
                                                DOCK_ChildCreator::ORIENT_CONTENTS |
                                                DOCK_ChildCreator::TOGGLE |
                                                DOCK_ChildCreator::OWN_ROW |
                                                DOCK_ChildCreator::SIDE_TOP, &makeMorph);
        DOCK_ChildCreator::registerCommands(theMorphCreator);
    }
    return theFigureCreator && theMorphCreator;
}

void
CIV_DockStripFigureEdit::deleteCreators()
{
    // Goes over the addresses of the two pointers, so that the file's own variables are reset and
    // not copies. The commands are unlisted while the creator still exists.
    for (DOCK_ChildCreator **creator : {&theFigureCreator, &theMorphCreator})
    {
        DOCK_ChildCreator::unregisterCommands(*creator);
        delete *creator;
        *creator = nullptr;
    }
}

DOCK_ChildCreator *
CIV_DockStripFigureEdit::getCreator()
{
    return theFigureCreator;
}

// --- Life --------------------------------------------------------------------

CIV_DockStripFigureEdit::CIV_DockStripFigureEdit(DOCK_ChildCreator *creator, const char *name,
                                                 DOCK_Dock *dock, bool skipBuild)
    : CIV_DockChild(creator, name, dock,
                    new SI_Container(true, SI_Looks::PANEL,
                                     new UI_LayoutHorizontal(0, 0, 4, 0, false))),
      myDraw(new UI_Value(0)), myEdit(new UI_Value(0)), myTransform(new UI_Value(0)),
      myColor(new UI_Value(0)), myColorIncrement(new UI_Value(0))
{
    // All five values exist by now and are heard for the strip's whole life, whether or not this
    // constructor builds the groups.
    listen(myDraw, this, &CIV_DockStripFigureEdit::onDraw);
    listen(myEdit, this, &CIV_DockStripFigureEdit::onEdit);
    listen(myTransform, this, &CIV_DockStripFigureEdit::onTransform);
    listen(myColor, this, &CIV_DockStripFigureEdit::onColor);
    listen(myColorIncrement, this, &CIV_DockStripFigureEdit::onColorIncrement);
    // A virtual call made here runs this class's updateFromState, not an override. A subclass
    // therefore passes skipBuild, then builds its groups and updates once its own values exist.
    if (!skipBuild)
    {
        buildFigureGroups(true);
        updateFromState();
    }
}

CIV_DockStripFigureEdit::~CIV_DockStripFigureEdit()
{
    // The buttons bound to the values go first.
    if (UI_Container *contents = getContents())
        contents->removeAllChildren();
    // The list holds plain pointers to strips inside the contents, so it is emptied along with
    // them.
    myGroups.clear();
    for (UI_Value *value : {myDraw, myEdit, myTransform, myColor, myColorIncrement})
    {
        value->removeInterest(this);
        delete value;
    }
}

// Builds label and buttons in a container of their own and appends it, so groups stand in the
// order of the calls. Both arrays need at least count entries. Returns null, with nothing added,
// when the strip has no contents.
SI_ButtonStrip *
CIV_DockStripFigureEdit::addGroup(const char *label, int behavior, UI_Value *value,
                                  const char *const *iconSets, const char *const *helpTags,
                                  int count)
{
    UI_Container *contents = getContents();
    if (!contents)
        return nullptr;
    auto *group = new SI_Container(true, SI_Looks::PANEL,
                                   new UI_LayoutHorizontal(0, 0, 1, 0, false));
    group->addChild(new SI_Label(label, SI_Looks::LABEL));
    auto *strip = new SI_ButtonStrip(behavior, nullptr, SI_Looks::INSET_BUTTON, false);
    strip->setValue(value);
    // A mask group needs buttons that switch independently, so it gets type 2, as the
    // auto-increment toggle does; the other groups get SELECT.
    const int type = behavior == UI_ButtonStrip::MASK ? 2 : int(UI_Button::SELECT);
    for (int i = 0; i < count; ++i)
        if (SI_IconButton *button = strip->addIconButton(iconSets[i], nullptr, type,
                                                         SI_Looks::INSET_BUTTON, value, 0, 0))
            button->setHelpTag(helpTags[i]);
    group->addChild(strip);
    contents->addChild(group);
    // Remembered by label for getGroup only; the contents keep the strip itself.
    myGroups.emplace_back(label, strip);
    return strip;
}

// Adds the three mode groups, which the morph strip shares, and the outline group only on request.
void
CIV_DockStripFigureEdit::buildFigureGroups(bool outlines)
{
    addGroup("Draw:", UI_ButtonStrip::ONE_OR_NONE, myDraw, theDrawIcons, theDrawHelp, 3);
    addGroup("Edit:", UI_ButtonStrip::ONE_OR_NONE, myEdit, theEditIcons, theEditHelp, 2);
    addGroup("Transform:", UI_ButtonStrip::ONE_OR_NONE, myTransform, theTransformIcons,
             theTransformHelp, 2);
    UI_Container *contents = getContents();
    if (!outlines || !contents)
        return;
    auto *group = new SI_Container(true, SI_Looks::PANEL,
                                   new UI_LayoutHorizontal(0, 0, 4, 0, false));
    group->addChild(new SI_Label("Outlines:", SI_Looks::LABEL));
    auto *toggle = new SI_IconButton("Figure Edit/ColorAutoInc", nullptr, 2,
                                     SI_Looks::INSET_BUTTON, 0, 0, 0, 0);
    toggle->setValue(myColorIncrement);
    toggle->setHelpTag("figure_color_auto_increment_toggle");
    group->addChild(toggle);
    // Without a palette the group still gets its label and toggle, only no swatches.
    if (SI_ColorPaletteOverlayOutline *palette = SI_ColorPaletteOverlayOutline::get())
    {
        auto *swatches = new SI_ColorPaletteStrip(palette, nullptr, 16, 2);
        swatches->setValue(myColor);
        group->addChild(swatches);
    }
    contents->addChild(group);
}

// Returns the first group whose label matches exactly, colon included; a null or unknown label
// gives null.
SI_ButtonStrip *
CIV_DockStripFigureEdit::getGroup(const char *label) const
{
    for (const auto &group : myGroups)
        if (label && group.first == label)
            return group.second;
    return nullptr;
}

// --- The table ---------------------------------------------------------------

void
CIV_DockStripFigureEdit::write(const char *key, int value)
{
    IV_State *state = getState();
    if (!state)
        return;
    // The entry is set before the notice, because receivers, this strip among them, read the table
    // when it arrives.
    state->getExtraValues().set(key, UT_Value(value), true);
    state->notify(IV_Notify::EXTRA_VALUE, -1);
}

// A missing state or entry reads as 0. For "figure_mode" that is a real mode, so an untouched
// table shows Spline pressed.
int
CIV_DockStripFigureEdit::readTable(const char *key) const
{
    int value = 0;
    IV_State *state = getState();
    if (!state || !state->getExtraValues().getInt(key, value))
        return 0;
    return value;
}

void
CIV_DockStripFigureEdit::show(UI_Value *value, int to)
{
    // Stops the round trip: after a press the value already equals the table, so the returning
    // notice changes nothing in that group.
    if (value->getInt() == to)
        return;
    // A notice never goes back to its source: the buttons follow, this
    // strip's own handlers do not run.
    value->setInt(to);
    value->changed(this, UI_VALUE_CHANGED);
}

// Splits one mode into three group values, at most one of them not -1. Mode 4 gives draw -1, edit
// 1, transform -1; mode 7, a morph mode, leaves all three at -1.
void
CIV_DockStripFigureEdit::modeToButtons(int mode, int &draw, int &edit, int &transform) const
{
    draw = edit = transform = -1;
    if (mode >= 0 && mode <= 2)
        draw = mode;
    else if (mode == 3 || mode == 4)
        edit = mode - 3;
    else if (mode == 5 || mode == 6)
        transform = mode - 5;
}

// Reads every entry afresh and goes through show, so it can run on each notice without writing
// back.
void
CIV_DockStripFigureEdit::updateFromState()
{
    int draw, edit, transform;
    modeToButtons(readTable("figure_mode"), draw, edit, transform);
    show(myDraw, draw);
    show(myEdit, edit);
    show(myTransform, transform);
    show(myColorIncrement, readTable("figure_colorinc"));
    show(myColor, readTable("figure_curcolor"));
}

// --- Values ------------------------------------------------------------------

void
CIV_DockStripFigureEdit::onDraw(UI_Event *)
{
    // Releasing the pressed button leaves no valid index, so nothing is written and only the
    // notice is sent. updateFromState then presses the button of the mode still in the table: a
    // mode can be replaced but not switched off.
    const int v = myDraw->getInt();
    if (v >= 0 && v <= 2)
        write("figure_mode", v);
    else if (IV_State *state = getState())
        state->notify(IV_Notify::EXTRA_VALUE, -1);
}

void
CIV_DockStripFigureEdit::onEdit(UI_Event *)
{
    // Broken has value 1, so 4 is written; the notice then sets Draw and Transform to -1. Other
    // values are handled as in onDraw.
    const int v = myEdit->getInt();
    if (v == 0 || v == 1)
        write("figure_mode", v + 3);
    else if (IV_State *state = getState())
        state->notify(IV_Notify::EXTRA_VALUE, -1);
}

void
CIV_DockStripFigureEdit::onTransform(UI_Event *)
{
    // Scale has value 1 and writes mode 6; a released button is pressed again as in onDraw.
    const int v = myTransform->getInt();
    if (v == 0 || v == 1)
        write("figure_mode", v + 5);
    else if (IV_State *state = getState())
        state->notify(IV_Notify::EXTRA_VALUE, -1);
}

void
CIV_DockStripFigureEdit::onColor(UI_Event *)
{
    // The swatch value goes to the table as it is, without a range check.
    write("figure_curcolor", myColor->getInt());
}

void
CIV_DockStripFigureEdit::onColorIncrement(UI_Event *)
{
    write("figure_colorinc", myColorIncrement->getInt());
}

MSG_Message *
CIV_DockStripFigureEdit::handleMessage(MSG_Message *msg)
{
    // The callable hands messages over to CIV_DockChild, so the base handling is kept.
    return theHandlers.handle(*this, msg, [&] { return CIV_DockChild::handleMessage(msg); });
}

// The notice is not asked which entry changed, so everything is read again. The call is virtual:
// in a morph strip it reaches the override, which needs no handler table of its own.
void
CIV_DockStripFigureEdit::onExtraValue(const IV_Notify &)
{
    updateFromState();
}
