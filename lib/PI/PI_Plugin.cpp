/*
 * Base part of a registration record: it copies the descriptor's texts and supplies defaults for
 * kinds without buttons or callbacks.
 */
#include "PI_Plugin.h"

#include "PI_PluginSO.h"

PI_Plugin::PI_Plugin(const char *name, const char *label, const char *vendor,
                     const char *version, const char *helpFile, const char *extra)
    : myName(name),
      myLabel(label),
      myVendor(vendor),
      myVersion(version),
      myHelpFile(helpFile),
      myExtra(extra)
{
}

PI_Plugin::~PI_Plugin()
{
    // Takes the record off its library's live count, so the library must still exist here.
    setLibrary(nullptr);
}

void **
PI_Plugin::getButtonHook()
{
    return nullptr;
}

bool
PI_Plugin::addButton(const UT_CharString &, CPI_ButtonFunc)
{
    return false;
}

CPI_ButtonFunc
PI_Plugin::findButton(const UT_CharString &)
{
    return nullptr;
}

bool
PI_Plugin::initialize(bool)
{
    return true;
}

bool
PI_Plugin::shutdown()
{
    return true;
}

void
PI_Plugin::setLibrary(PI_PluginSO *library)
{
    // Linking the same library again leaves its count alone; a change takes one record off the old
    // library before adding one to the new.
    if (library == myLibrary)
        return;
    if (myLibrary)
        myLibrary->removeLiveRecord();
    myLibrary = library;
    if (myLibrary)
        myLibrary->addLiveRecord();
}

int
PI_Plugin::getInterfaceVersion() const
{
    return myLibrary ? myLibrary->getInterfaceVersion() : 0;
}
