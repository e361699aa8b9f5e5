/*
 * Puts a gradient editor into an expandable level and keeps the editor's state in step with the
 * panel. createFeels makes the editor and gives its state the time, the node and the parameter;
 * later setParm passes on a new node and parameter, and update a new time. Before createFeels
 * there is no editor, and both stop after the base class's part.
 */
#include "NP_ParmGradientEdit.h"

#include "GE_Editor.h"
#include "GE_State.h"
#include "NP_AlignedContainer.h"
#include "NP_Hierarchy.h"
#include "NP_State.h"
#include "PRM_Base.h"
#include "SI_Container.h"
#include "SI_Expandable.h"
#include "SI_Label.h"
#include "SI_Notify.h"
#include "UI_Value.h"
#include "UI_LayoutHorizontal.h"
#include "UT_CharString.h"

NP_ParmGradientEdit::NP_ParmGradientEdit(OP_Node *node, PRM_Base *parm, NP_State *state)
    : NP_Expandable(node, parm, state)
{
}

NP_ParmGradientEdit::~NP_ParmGradientEdit() = default;

UI_Feel *
NP_ParmGradientEdit::createFeels(int, NP_Base *, bool, bool)
{
    NP_State *state = getState();
    auto *level = new NP_Hierarchy(this);
    auto *expandable = new SI_Expandable();
    myEditor = new GE_Editor(state ? state->getEnvironment() : nullptr);
    UT_CharString label;
    getParmLabel(label);
    auto *title = new SI_Label(label.buffer() ? label.buffer() : "", 17);
    expandable->addChild(title);
    GE_State *editorState = myEditor->getState();
    // The time goes in before the parameter, so the state already has the panel's frame when it is
    // told what to show.
    editorState->setTime(currentTime());
    editorState->setParm(getNode(), getParm());
    editorState->sendNotify(getAddress(), SI_Notify::STATE_CHANGED);
    auto *row = new SI_Container(true, 0, new UI_LayoutHorizontal(5, 0, 0, 0, false));
    row->addChild(myEditor);
    row->addChild(new NP_AlignedContainer(state ? state->getAlignValue() : nullptr));
    expandable->addChild(row);
    level->addChild(expandable);
    attachHierarchy(level, title);
    if (getParm() && getParm()->hasFlag(PRM_Base::FLAG_EXPANDED) && getExpandedValue())
        getExpandedValue()->setInt(1);
    setTopFeel(level);
    if (getParm())
        level->setEnabled(getParm()->hasFlag(PRM_Base::FLAG_ENABLED));
    return level;
}

void
NP_ParmGradientEdit::setParm(OP_Node *node, PRM_Base *parm)
{
    NP_Expandable::setParm(node, parm);
    // The editor's state is given its own node and parameter, so the base class's change alone
    // would not reach it.
    if (myEditor)
        myEditor->getState()->setParm(node, parm);
}

void
NP_ParmGradientEdit::update(const OP_Notify *note)
{
    NP_Expandable::update(note);
    if (!myEditor)
        return;
    GE_State *editorState = myEditor->getState();
    const UT_Frame now = currentTime();
    // With the state at frame 10 and the panel at 12, the state is set to 12 and reloaded; a
    // further notice at 12 does neither. The time is set first so that the reload is for the new
    // frame.
    if (now.compare(editorState->getTime()) != 0)
    {
        editorState->setTime(now);
        editorState->reload();
    }
}
