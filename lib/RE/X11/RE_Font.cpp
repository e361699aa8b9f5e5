#include "RE_Font.h"

#include "OS_Printf.h"
#include "RE_Server.h"

const char *const RE_Font::theDefaultName = "-*-helvetica-medium-r-normal-*-12-*-*-*-*-*-*-*";

RE_Font::RE_Font(const char *name)
    : myName(name ? name : theDefaultName)
{
    RE_Server *server = RE_Server::get();
    Display *display = server ? server->getDisplay() : nullptr;
    if (!display)
        return;
    myFont = XLoadQueryFont(display, myName.buffer());
    if (!myFont)
    {
        OSprintf("Unable to load font '%s'\n", myName.buffer());
        myName = theDefaultName;
        myFont = XLoadQueryFont(display, theDefaultName);
    }
}

RE_Font::~RE_Font()
{
    RE_Server *server = RE_Server::get();
    if (myFont && server && server->getDisplay())
        XFreeFont(server->getDisplay(), myFont);
    myFont = nullptr;
}
