#include "LO_IconNotify.h"

#include "MSG_MessageFactory.h"

LO_IconNotify::~LO_IconNotify() = default;

const char *
LO_IconNotify::getTypeName() const
{
    return "lo_icon";
}

bool
LO_IconNotify::registerType()
{
    return MSG_MessageFactory::addType("lo_icon", nullptr);
}

void
LO_IconNotify::unregisterType()
{
    if (MSG_MessageFactory::get())
        MSG_MessageFactory::removeType("lo_icon");
}
