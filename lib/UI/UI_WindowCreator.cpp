/*
 * Ties a window type's texts and flags to the function that makes its windows; create() passes the
 * creator itself along, and a null function yields no window.
 */
#include "UI_WindowCreator.h"

UI_WindowCreator::UI_WindowCreator(const char *label, const char *typeName,
                                   CreateFunction create, int flags)
    : myLabel(label), myTypeName(typeName), myCreate(create), myFlags(flags)
{
}

UI_WindowCreator::~UI_WindowCreator() = default;

UI_TopLevelWindow *
UI_WindowCreator::create(const char *name, int screen, int openFlags)
{
    return myCreate ? myCreate(this, name, screen, openFlags) : nullptr;
}
