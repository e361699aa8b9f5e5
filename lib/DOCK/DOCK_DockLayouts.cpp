// The dock's layouts: reading the default, factory, user and named layouts
// of its kind.

#include "DOCK_Dock.h"

#include "DOCK_DockCreator.h"
#include "DOCK_Reader.h"
#include "FRD_Reader.h"
#include "PI_FileStream.h"
#include "PI_PathCache.h"
#include "SI_ErrorDialogMgr.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_StrStream.h"

namespace {

// The messages of the errors worse than plain messages, one a line, in the
// error dialog on the feel's screen.
void
showErrors(const UT_ErrorList &errors, UI_Feel *feel)
{
    UT_CharString text;
    for (int i = 0; i < errors.getNumErrors(); ++i)
    {
        const UT_Error *error = errors.getError(i);
        if (!error || error->getSeverity() <= UT_Error::MESSAGE)
            continue;
        if (!text.isEmpty())
            text.append("\n");
        UT_CharString message;
        error->getMessage(message);
        text.append(message);
    }
    if (text.isEmpty())
        return;
    if (SI_ErrorDialogMgr *dialogs = SI_ErrorDialogMgr::get())
        dialogs->showMessage(feel ? feel->getScreen() : -1, text.buffer());
}

// The layout file of the kind found first in the layout search path; empty
// when there is none.
UT_CharString
findLayout(const char *tag, const char *name)
{
    UT_CharString path;
    PI_PathCache *cache = PI_PathCache::get();
    if (!cache || !tag || !*tag || !name)
        return path;
    UT_CharString relative(tag);
    relative.append("/");
    relative.append(name);
    cache->findFile(path, PI_PathCache::LAYOUT_PATH, relative.buffer());
    return path;
}

} // namespace

bool
DOCK_Dock::isRestDock() const
{
    return (myFlags & FLAG_SECONDARY_MAIN) != 0;
}

const char *
DOCK_Dock::getFactoryLayout() const
{
    if (!myDockCreator)
        return nullptr;
    if (isRestDock() && myDockCreator->getRestLayout())
        return myDockCreator->getRestLayout();
    return myDockCreator->getDefaultLayout();
}

bool
DOCK_Dock::readLayout(OS_Stream *stream)
{
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    holdLayout();
    bool ok = false;
    if (stream)
    {
        // Every layout of the dock's kind was saved from one dock's entry,
        // and goes back into this dock: never into whichever window
        // happens to come first on its screen.
        DOCK_Reader reader(getAddress());
        ok = FRD_Reader::readSection(*stream, nullptr, nullptr, &reader);
    }
    releaseLayout();
    UT_ErrorMgr::get()->popErrorList();
    // A layout asked for while the read held it laid nothing out.
    setLayoutValid(false);
    relayoutTop();
    showErrors(errors, this);
    return ok;
}

bool
DOCK_Dock::applyLayoutText(const char *text)
{
    if (!text)
        return false;
    UT_StrStream stream;
    stream.setString(text);
    return readLayout(&stream);
}

bool
DOCK_Dock::loadLayoutFile(const char *path)
{
    if (!path || !*path)
        return false;
    PI_FileStream stream;
    return readLayout(stream.openRead(path, "filemanager") ? &stream : nullptr);
}

bool
DOCK_Dock::loadLayout(const char *name, const char *fallbackText)
{
    const char *tag = getDockTypeName();
    const UT_CharString path = findLayout(tag, name);
    if (!path.isEmpty() && loadLayoutFile(path.buffer()))
        return true;
    return fallbackText && applyLayoutText(fallbackText);
}

bool
DOCK_Dock::loadFactoryLayout()
{
    return applyLayoutText(getFactoryLayout());
}

bool
DOCK_Dock::restoreDefaultLayout()
{
    return loadLayout(isRestDock() ? "Default.Rest.layout" : "Default.layout",
                      getFactoryLayout());
}
