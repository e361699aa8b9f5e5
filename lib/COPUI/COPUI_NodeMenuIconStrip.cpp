/*
 * Shows one menu group as icon buttons and remakes them when the catalogue reports a change. The
 * constructor looks the group up once by name, registers as a listener and builds the first set;
 * each later notice runs rebuild() on the same list pointer, which works because the catalogue
 * refills its lists in place. The buttons share one width value that the strip owns.
 */
#include "COPUI_NodeMenuIconStrip.h"

#include "COPUI_NodeMenuGroup.h"
#include "COPUI_NodeMenuGroupList.h"
#include "COPUI_NodeMenuIconButton.h"
#include "MSG_Handlers.h"
#include "PREF_Notify.h"
#include "SI_Label.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"

#include <cstring>
#include <string>

const MSG_Handlers<COPUI_NodeMenuIconStrip> COPUI_NodeMenuIconStrip::theHandlers = {
    // Rebuilt at once; the strip's own handling still sees the notice.
    MSG_Handlers<COPUI_NodeMenuIconStrip>::onThenBase<&COPUI_NodeMenuIconStrip::onGroupChange>(
        PREF_Notify::getTable(), PREF_Notify::GROUP_CHANGE),
};

COPUI_NodeMenuIconStrip::COPUI_NodeMenuIconStrip(const char *groupName, int screen)
    : UI_MenuStrip(new UI_LayoutHorizontal(0, 1, 1, 6, false), screen),
      myGroup(COPUI_NodeMenuGroup::get() ? COPUI_NodeMenuGroup::get()->findGroup(groupName)
                                         : nullptr),
      myWidth(new UI_Value(0))
{
    setColumnLength(6);
    if (COPUI_NodeMenuGroup *group = COPUI_NodeMenuGroup::get())
        group->addListener(getAddress());
    rebuild();
}

COPUI_NodeMenuIconStrip::~COPUI_NodeMenuIconStrip()
{
    // With no group set, a rebuild() during teardown could not create new buttons.
    myGroup = nullptr;
    if (COPUI_NodeMenuGroup *group = COPUI_NodeMenuGroup::get())
        group->removeListener(getAddress());
    // The buttons share the width value: they go first.
    removeAllChildren();
    delete myWidth;
}

MSG_Message *
COPUI_NodeMenuIconStrip::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_MenuStrip::handleMessage(msg); });
}

void
COPUI_NodeMenuIconStrip::onGroupChange(const PREF_Notify &)
{
    rebuild();
}

void
COPUI_NodeMenuIconStrip::rebuild()
{
    // The old buttons go before the group is checked, so an unknown group ends with an empty
    // strip.
    removeAllChildren();
    if (!myGroup)
        return;
    // Items of the "Custom" list are group names and not node types, and the flag tells the icon
    // look which of the two the label is.
    const bool custom = std::strcmp(myGroup->getName(), "Custom") == 0;
    const int count = myGroup->getNumItems();
    if (count == 0)
    {
        const std::string text = std::string("<No ") + myGroup->getName() + " Nodes>";
        addChild(new SI_Label(text.c_str(), 17));
        return;
    }
    for (int i = 0; i < count; ++i)
        addChild(new COPUI_NodeMenuIconButton(myGroup->getItemLabel(i), myWidth,
                                              myGroup->getItemCommand(i), custom));
}
