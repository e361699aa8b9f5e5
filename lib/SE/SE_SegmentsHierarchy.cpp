/*
 * Fills the list with one section per span of the shared curve. build() replaces all sections,
 * while refresh() keeps them and suits only an unchanged number of spans.
 */
#include "SE_SegmentsHierarchy.h"

#include "FC_SampleRemap.h"
#include "SE_SegmentExpandable.h"

SE_SegmentsHierarchy::SE_SegmentsHierarchy(FC_SampleRemap *curve, const MSG_Address &node)
    : SI_Hierarchy(0, 0), myCurve(curve), myNode(node)
{
}

SE_SegmentsHierarchy::~SE_SegmentsHierarchy() = default;

SE_SegmentExpandable *
SE_SegmentsHierarchy::getEntry(int i) const
{
    return dynamic_cast<SE_SegmentExpandable *>(getChild(i));
}

void
SE_SegmentsHierarchy::clearEntries()
{
    // Takes the last child each time, so the count shrinks until none is left, and detaches an
    // entry before deleting it.
    while (getNumChildren() > 0)
    {
        UI_Feel *entry = getChild(getNumChildren() - 1);
        removeChild(entry);
        delete entry;
    }
}

void
SE_SegmentsHierarchy::build(const MSG_Address &node, UI_Value *labelWidth)
{
    clearEntries();
    myNode = node;
    if (!myCurve)
        return;
    // Each segment has a start and an end key, so six keys make three sections.
    for (unsigned i = 0; i < myCurve->getNumKeys() / 2; ++i)
    {
        auto *entry = new SE_SegmentExpandable(i, myCurve, myNode);
        addChild(entry);
        entry->buildContents(labelWidth);
        entry->setExpanded(true);
    }
}

void
SE_SegmentsHierarchy::refresh()
{
    for (int i = 0; i < getNumChildren(); ++i)
        if (SE_SegmentExpandable *entry = getEntry(i))
            entry->refresh();
}
