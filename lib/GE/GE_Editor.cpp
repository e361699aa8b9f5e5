/*
 * Builds three stacked views and links two of them, the ramp and the colour editor, to one state
 * that the editor owns, so notices from that state reach both. The picker has no link to it; its
 * colours arrive on the ramp by drag.
 */
#include "GE_Editor.h"

#include "GE_ColorEditor.h"
#include "GE_Gradient.h"
#include "GE_State.h"
#include "SI_HSVColorPicker.h"
#include "UI_LayoutVertical.h"
#include "UT_PopupHelpMgr.h"

namespace
{

// The tag is the one GE_Gradient sets with setHelpTag; the two have to match.
const UT_PopupHelpEntry theHelp[] = {
    {"gradient_view", "", "<Left> Select\n<Middle> Pan and scroll"},
    {nullptr, nullptr, nullptr},
};

} // namespace

bool
GE_Editor::start()
{
    if (UT_PopupHelpMgr *help = UT_PopupHelpMgr::get())
        help->addHelpTable(theHelp);
    return true;
}

void
GE_Editor::stop()
{
}

GE_Editor::GE_Editor(COPUI_Environment *environment)
    : SI_Container(true, 0, new UI_LayoutVertical(0, 0, 2, 0, false)),
      myState(new GE_State(environment)), myGradient(new GE_Gradient()),
      myPicker(new SI_HSVColorPicker(64, 32)), myColorEditor(new GE_ColorEditor())
{
    addChild(myGradient);
    addChild(myPicker);
    addChild(myColorEditor);
    myGradient->setState(myState);
    myColorEditor->setState(myState);
}

GE_Editor::~GE_Editor()
{
    // The views let go of the state before it goes.
    myGradient->setState(nullptr);
    myColorEditor->setState(nullptr);
    // With their state null, the views' destructors find no listener to remove.
    delete myState;
    myState = nullptr;
}
