/*
 * Describes overlay types and keeps the process-wide list by which they are found. Registering a
 * creator first offers its toggle command to the command manager and then appends the creator to
 * the list; find and getCreators read that list, while findCommand asks the command manager under
 * the same generated name. The list holds plain pointers and does not own them, so a creator has
 * to stay alive until it is unregistered.
 */
#include "IV_OverlayCreator.h"

#include "CMD_Manager.h"
#include "OS_Printf.h"

#include <algorithm>
#include <cstring>

namespace {

std::vector<IV_OverlayCreator *> *theRegistry = nullptr;

} // namespace

IV_OverlayCreator::IV_OverlayCreator(const char *label, const char *name, CreateFunc create,
                                     bool nodeOverlay, bool inputOverlay,
                                     const std::vector<Option> &options)
    : myLabel(label), myName(name), myCreate(create), myNodeOverlay(nodeOverlay),
      myInputOverlay(inputOverlay), myOptions(options)
{
}

IV_OverlayCreator::~IV_OverlayCreator() = default;

IV_Overlay *
IV_OverlayCreator::create(UI_Object *dock, IV_State *state) const
{
    return myCreate ? myCreate(dock, state, getName()) : nullptr;
}

UT_CharString
IV_OverlayCreator::getCommandName() const
{
    UT_CharString out("Toggle Overlay ");
    out.append(getLabel());
    return out;
}

void
IV_OverlayCreator::registerCommand(IV_OverlayCreator *creator)
{
    if (!creator)
        return;
    UT_CharString command = creator->getCommandName();
    // For a creator named "grid" the text becomes "iv_action overlay_toggle {grid}".
    UT_CharString text("iv_action overlay_toggle {");
    text.append(creator->getName());
    text.append("}");
    CMD_Manager *manager = CMD_Manager::get();
    if (!manager || !manager->registerCommand(command.buffer(), nullptr, "Image Viewer", 0,
                                              text.buffer(), false))
        OSprintf("Unable to register iv command '%s'\n", command.buffer());
    if (!theRegistry)
        theRegistry = new std::vector<IV_OverlayCreator *>;
    theRegistry->push_back(creator);
}

void
IV_OverlayCreator::unregister(IV_OverlayCreator *creator)
{
    if (!theRegistry)
        return;
    auto it = std::find(theRegistry->begin(), theRegistry->end(), creator);
    // One entry is erased per call, so a creator registered twice needs two calls to leave the
    // list.
    if (it != theRegistry->end())
        theRegistry->erase(it);
    // Deleting the empty list makes getCreators answer null again; a list pointer obtained earlier
    // must not be kept across this call.
    if (theRegistry->empty())
    {
        delete theRegistry;
        theRegistry = nullptr;
    }
}

IV_OverlayCreator *
IV_OverlayCreator::find(const char *name)
{
    if (!name || !theRegistry)
        return nullptr;
    for (IV_OverlayCreator *creator : *theRegistry)
        if (std::strcmp(creator->getName(), name) == 0)
            return creator;
    return nullptr;
}

const std::vector<IV_OverlayCreator *> *
IV_OverlayCreator::getCreators()
{
    return theRegistry;
}

CMD_Command *
IV_OverlayCreator::findCommand(const IV_OverlayCreator *creator)
{
    CMD_Manager *manager = CMD_Manager::get();
    if (!creator || !manager)
        return nullptr;
    // The temporary command name lives until the end of this statement, long enough for the lookup
    // to read its buffer.
    return manager->findCommand("", creator->getCommandName().buffer());
}
