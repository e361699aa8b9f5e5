/*
 * Fills a docking strip with a row of selectors that all work on one viewer state and share one
 * width group. makeCreator() sets up the creator that getCreator() hands out, and that creator
 * builds strips through makeStrip(). The constructor makes only an empty container and the width
 * group; updateChildBar() adds the selectors once a state is there.
 */
#include "IV_DockStripMain.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_ChildId.h"
#include "IV_ChannelSelect.h"
#include "IV_Dock.h"
#include "IV_PixelRatioSelect.h"
#include "IV_ROISelect.h"
#include "IV_SizeSelect.h"
#include "IV_ZoomSelect.h"
#include "SI_Container.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"

namespace {

DOCK_ChildCreator *theCreator = nullptr;

DOCK_Child *
makeStrip(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, bool)
{
    return new IV_DockStripMain(creator, name, dock);
}

} // namespace

IV_DockStripMain::IV_DockStripMain(DOCK_ChildCreator *creator, const char *name,
                                   DOCK_Dock *dock)
    : IV_DockChild(creator, name, dock,
                   new SI_Container(true, 0, new UI_LayoutHorizontal(0, 0, 8, 0, false))),
      myWidthGroup(new UI_Value(0))
{
}

IV_DockStripMain::~IV_DockStripMain()
{
    // The selectors leave the width group with the contents, which go with
    // the view; the group is deleted after them.
    mySelectors.clear();
    UI_Container *contents = getContents();
    if (contents)
        while (contents->getNumChildren() > 0)
        {
            // Children go from the back, and each leaves the container before its deletion, so the
            // container never holds a pointer to a deleted child.
            UI_Feel *child = contents->getChildren().back();
            contents->removeChild(child);
            delete child;
        }
    delete myWidthGroup;
}

DOCK_ChildCreator *
IV_DockStripMain::getCreator()
{
    return theCreator;
}

bool
IV_DockStripMain::makeCreator()
{
    if (!theCreator)
        theCreator = new DOCK_ChildCreator("Main Viewer Controls", "main",
                                           DOCK_ChildId(IV_Dock::DOCK_TYPE,
                                                        DOCK_ChildId::KIND_STRIP, 0),
                                           DOCK_ChildCreator::DOCKABLE |
                                           DOCK_ChildCreator::ORIENT_CONTENTS |
                                           DOCK_ChildCreator::TOGGLE | DOCK_ChildCreator::SIDE_TOP,
                                           &makeStrip);
    return theCreator != nullptr;
}

void
IV_DockStripMain::deleteCreator()
{
    delete theCreator;
    // The null lets a later makeCreator() build a new creator.
    theCreator = nullptr;
}

void
IV_DockStripMain::updateChildBar()
{
    IV_DockChild::updateChildBar();
    UI_Container *contents = getContents();
    IV_State *state = getState();
    // The child count doubles as the mark that the strip is built. A call without a state leaves
    // the container empty, so a later call can still build it.
    if (!contents || !state || contents->getNumChildren() > 0)
        return;
    IV_StateSelect *selects[] = {
        new IV_ChannelSelect(state, 0, myWidthGroup), new IV_ZoomSelect(state, myWidthGroup),
        new IV_SizeSelect(state, myWidthGroup), new IV_ROISelect(state, myWidthGroup),
        new IV_PixelRatioSelect(state, myWidthGroup)};
    const char *tags[] = {"viewer_channel_select", "viewer_zoom", "viewer_size", "viewer_roi",
                          "viewer_pixel_ratio"};
    // The bound must match the length of both arrays. The destructor deletes the selectors through
    // the container; mySelectors only refers to them.
    for (int i = 0; i < 5; ++i)
    {
        selects[i]->setHelpTag(tags[i]);
        contents->addChild(selects[i]);
        mySelectors.push_back(selects[i]);
    }
}
