/*
 * Turns the curves of the editor state into rows of a scrolling list. Nothing is updated in place:
 * a state notice drops the rows and builds them anew from the curves. The list is a listener of
 * the state from construction until it is destroyed or the state is deleted, whichever comes
 * first. The child tree owns the rows, and myRows only points at them, so a row pointer must not
 * be kept across a rebuild.
 */
#include "CE_KeypointContainer.h"

#include "CE_AbsCurve.h"
#include "CE_ExpressionEntry.h"
#include "CE_KeypointEntry.h"
#include "CE_State.h"
#include "FC_Interp.h"
#include "SI_Container.h"
#include "SI_Expandable.h"
#include "SI_Hierarchy.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "SI_Notify.h"
#include "UI_ScrollFinite.h"

#include <algorithm>
#include <string>
#include <vector>

CE_KeypointContainer::CE_KeypointContainer(CE_State *state)
    : SI_ScrollFinite(nullptr, true, true), myState(state), myContents(getScrollArea())
{
    if (myState)
        myState->addListener(getAddress());
}

CE_KeypointContainer::~CE_KeypointContainer()
{
    if (myState)
        myState->removeListener(getAddress());
}

// Every state notice ends here; a change rebuilds the list.
const MSG_Handlers<CE_KeypointContainer> CE_KeypointContainer::theHandlers = {
    MSG_Handlers<CE_KeypointContainer>::on<&CE_KeypointContainer::onStateChanged>(
        SI_Notify::getTable(), SI_Notify::STATE_CHANGED),
    MSG_Handlers<CE_KeypointContainer>::on<&CE_KeypointContainer::onStateDeleted>(
        SI_Notify::getTable(), SI_Notify::STATE_DELETED),
};

MSG_Message *
CE_KeypointContainer::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_ScrollFinite::handleMessage(msg); });
}

void
CE_KeypointContainer::onStateChanged(const SI_Notify &)
{
    rebuild();
}

void
CE_KeypointContainer::onStateDeleted(const SI_Notify &)
{
    // Cleared before the rebuild, which then finds no curves, and so that the destructor does not
    // call a state that is gone.
    myState = nullptr;
    rebuild();
}


void
CE_KeypointContainer::getNaturalSize(int &width, int &height)
{
    // The group's indent and the vertical bar beside the rows.
    constexpr int margin = 60;
    SI_ScrollFinite::getNaturalSize(width, height);
    for (UI_Feel *row : myRows)
    {
        int w = 0, h = 0;
        row->getNaturalSize(w, h);
        // A row 200 wide asks for a list of at least 260.
        width = std::max(width, w + margin);
    }
}

void
CE_KeypointContainer::rebuild()
{
    // Emptied together with the children below, or it would still point at removed rows.
    myRows.clear();
    myGroups = 0;
    if (!myContents)
        return;
    myContents->removeAllChildren();
    if (myState)
        for (const auto &entry : myState->getCurves())
            if (entry.second)
                addCurve(entry.second);
    setLayoutValid(false);
    // The new rows are placed now: an open list shows them at once, not
    // the places of the rows they replace.
    if (isOpen())
    {
        layout();
        myContents->setLayoutValid(false);
        myContents->layout();
        myContents->refresh(UI_REFRESH_POSTED);
    }
    refresh(UI_REFRESH_POSTED);
}

void
CE_KeypointContainer::addCurve(CE_AbsCurve *curve)
{
    if (!curve || !myContents)
        return;
    auto *group = new SI_Expandable();
    group->addChild(new SI_Label(curve->getCurveName(), SI_Looks::LABEL));
    const int n = curve->getNumKeys();
    std::vector<CE_KeypointEntry *> keys;
    std::string frame, value;
    for (int i = 0; i < n; ++i)
    {
        auto *key = new CE_KeypointEntry(curve, i);
        group->addChild(key);
        myRows.push_back(key);
        keys.push_back(key);
        // Longest means most characters, not the largest number: "-0.25" wins over "100".
        if (key->frameText().size() > frame.size())
            frame = key->frameText();
        if (key->valueText().size() > value.size())
            value = key->valueText();
        // The last key starts no segment, so a curve of three keys is asked for segments 0 and 1
        // only.
        const FC_Interp *interp = i + 1 < n ? curve->getSegmentInterp(i) : nullptr;
        if (interp && interp->getType() == FC_INTERP_EXPRESSION)
        {
            auto *expression = new CE_ExpressionEntry(curve, i);
            group->addChild(expression);
            myRows.push_back(expression);
        }
    }
    // Waits until all keys are read, because the longest texts are not known before. Every row
    // gets the same two texts, which gives the columns equal widths.
    if (myFitsFields)
        for (CE_KeypointEntry *key : keys)
            key->fitFields(frame, value);
    auto *hierarchy = new SI_Hierarchy(4, 0);
    hierarchy->addChild(group);
    // Expanded once the level has given it its folded open-state value:
    // the rows show at once, and again after every rebuild an edit of a
    // row makes.
    group->setExpanded(true);
    myContents->addChild(hierarchy);
    ++myGroups;
    myContents->setLayoutValid(false);
}
