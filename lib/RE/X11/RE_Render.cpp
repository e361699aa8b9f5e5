#include "RE_Render.h"

#include "RE_Server.h"

namespace {
RE_Render *theRender = nullptr;
}

bool
RE_Render::start()
{
    if (!theRender)
        theRender = new RE_Render();
    return theRender != nullptr;
}

void
RE_Render::stop()
{
    delete theRender;
    theRender = nullptr;
}

RE_Render *
RE_Render::get()
{
    return theRender;
}

RE_Font *
RE_Render::getFont(const char *name)
{
    RE_Server *server = RE_Server::get();
    return server ? server->getFont(name) : nullptr;
}

RE_Render::~RE_Render() = default;
