/*
 * Ties the main loop to whichever server exists at the call: with none, getWaitable falls back to
 * the plain descriptor and processEvents does nothing.
 */
#include "RE_MSGGenerator.h"

#include "RE_Server.h"

RE_MSGGenerator::RE_MSGGenerator(int descriptor)
    : myWaitable(descriptor)
{
}

RE_MSGGenerator::~RE_MSGGenerator() = default;

OS_Waitable
RE_MSGGenerator::getWaitable()
{
    RE_Server *server = RE_Server::get();
    if (server && server->hasPendingEvents())
    {
        OS_Time now;
        now.setToNow();
        return OS_Waitable(now);
    }
    return myWaitable;
}

void
RE_MSGGenerator::processEvents()
{
    if (RE_Server *server = RE_Server::get())
        server->processEvents();
}
