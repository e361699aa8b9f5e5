/*
 * Extends the figure strip with a Connect group, whose modes share the "figure_mode" entry, and a
 * View mask with an entry of its own. Presses are written through the base class's write, and
 * notices arrive through its handler table, which calls updateFromState here.
 */
#include "CIV_DockStripMorphEdit.h"

#include "IV_Notify.h"
#include "IV_State.h"
#include "UI_ButtonStrip.h"
#include "UI_Value.h"

namespace {

// Index plus 7 gives the mode: Connect is 7, Edit Connections is 8.
const char *const theConnectIcons[] = {"Morph/Connect", "Morph/Edit Connections"};
const char *const theConnectHelp[] = {"morph_connect", "morph_edit_connections"};
// The index is the bit in the mask, so the order must match "morph_view_mode".
const char *const theViewIcons[] = {"Morph/View Source", "Morph/View Target",
                                    "Morph/View Boundary", "Morph/View Connections"};
const char *const theViewHelp[] = {"morph_view_source", "morph_view_target",
                                   "morph_view_boundary", "morph_view_connection"};

} // namespace

CIV_DockStripMorphEdit::CIV_DockStripMorphEdit(DOCK_ChildCreator *creator, const char *name,
                                               DOCK_Dock *dock)
    : CIV_DockStripFigureEdit(creator, name, dock, true), myConnect(new UI_Value(0)),
      myViewMask(new UI_Value(255))
{
    myConnect->addInterest(this,
                           static_cast<UI_EventMethod>(&CIV_DockStripMorphEdit::onConnect));
    myViewMask->addInterest(this,
                            static_cast<UI_EventMethod>(&CIV_DockStripMorphEdit::onViewMask));
    // The base class was told to skip building, so its groups are added here, ahead of this
    // strip's own.
    buildFigureGroups(false);
    addGroup("Connect:", UI_ButtonStrip::ONE_OR_NONE, myConnect, theConnectIcons,
             theConnectHelp, 2);
    addGroup("View:", UI_ButtonStrip::MASK, myViewMask, theViewIcons, theViewHelp, 4);
    updateFromState();
}

CIV_DockStripMorphEdit::~CIV_DockStripMorphEdit()
{
    // The base destructor empties the contents too, but runs only after this body. The buttons
    // must go now, before the two values are deleted.
    if (UI_Container *contents = getContents())
        contents->removeAllChildren();
    for (UI_Value *value : {myConnect, myViewMask})
    {
        value->removeInterest(this);
        delete value;
    }
}

void
CIV_DockStripMorphEdit::updateFromState()
{
    CIV_DockStripFigureEdit::updateFromState();
    const int mode = readTable("figure_mode");
    // Mode 8 presses button 1 while the base class has set its three groups to -1; modes 0 to 6
    // clear this group.
    show(myConnect, mode == 7 ? 0 : (mode == 8 ? 1 : -1));
    // Only the four button bits count: 21 becomes 5, source and boundary.
    show(myViewMask, readTable("morph_view_mode") & 15);
}

void
CIV_DockStripMorphEdit::onConnect(UI_Event *)
{
    // A released button writes nothing; the notice makes updateFromState press it again.
    const int v = myConnect->getInt();
    if (v == 0 || v == 1)
        write("figure_mode", v + 7);
    else if (IV_State *state = getState())
        state->notify(IV_Notify::EXTRA_VALUE, -1);
}

void
CIV_DockStripMorphEdit::onViewMask(UI_Event *)
{
    write("morph_view_mode", myViewMask->getInt() & 15);
}
