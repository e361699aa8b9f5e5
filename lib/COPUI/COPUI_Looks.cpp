#include "COPUI_Looks.h"

#include "COPUI_AttributesList.h"
#include "LO_Text.h"
#include "LO_TextCommand.h"

namespace {
COPUI_Looks *theLooks = nullptr;

// Tabs: normal, Shift, Ctrl; then the items in the same modes.
const int theAttributeSets[6] = {0, 2, 1, 3, 5, 4};
const unsigned theLookKind = 7;
const unsigned theTabFlag = 4;
} // namespace

bool
COPUI_Looks::start()
{
    if (!theLooks)
        theLooks = new COPUI_Looks;
    return theLooks != nullptr;
}

void
COPUI_Looks::stop()
{
    delete theLooks;
    theLooks = nullptr;
}

COPUI_Looks *
COPUI_Looks::get()
{
    return theLooks;
}

LO_Look *
COPUI_Looks::createLook(int kind, const char *text)
{
    COPUI_AttributesList *list = COPUI_AttributesList::get();
    if (kind < 0 || kind > 5 || !list)
        return nullptr;
    LO_Attributes *attributes = list->getAttributes(theAttributeSets[kind]);
    if (kind <= 2)
    {
        LO_Text *look = new LO_Text(text, attributes, 1, 0, 2, theLookKind);
        look->setKindFlag(theTabFlag, true);
        return look;
    }
    return new LO_TextCommand(text, attributes, 1, 0, 2, theLookKind);
}
