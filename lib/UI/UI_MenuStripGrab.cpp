// UI_MenuStrip: the grab filter of an open strip, before anything else sees
// its input events.

#include "UI_MenuStrip.h"

#include "RE_Event.h"

MSG_Message *
UI_MenuStrip::onOpenIgnored(RE_Event *event)
{
    if (!isOpen())
        return passOnClosed(event);
    return nullptr;
}

MSG_Message *
UI_MenuStrip::onOpenButton(RE_Event *event)
{
    if (!isOpen())
        return passOnClosed(event);
    return trackButton(*event);
}

MSG_Message *
UI_MenuStrip::onOpenMotion(RE_Event *event)
{
    if (!isOpen())
        return passOnClosed(event);
    return trackMotion(*event);
}

MSG_Message *
UI_MenuStrip::passOnClosed(RE_Event *event)
{
    if (MSG_Message *reply = onOtherMessage(event))
        return reply;
    return UI_PopupWindow::handleMessage(event);
}
