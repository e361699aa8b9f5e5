/*
 * Keeps a dock kind's texts by pointer, so they must outlive the record, and makes docks through
 * the stored function.
 */
#include "DOCK_DockCreator.h"

DOCK_DockCreator::DOCK_DockCreator(const char *label, const char *tag, CreateFunc create,
                                   const char *defaultLayout, const char *restLayout, int extra)
    : myLabel(label), myTag(tag), myDefaultLayout(defaultLayout), myRestLayout(restLayout),
      myCreate(create), myExtra(extra)
{
}

DOCK_DockCreator::~DOCK_DockCreator() = default;

DOCK_Dock *
DOCK_DockCreator::create(const char *name, int option)
{
    // The record passes itself along, so one function can serve several kinds.
    return myCreate ? myCreate(this, name, option) : nullptr;
}
