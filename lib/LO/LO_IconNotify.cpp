/*
 * Defines the icon notice: its sub-type table, the constructor that sets the reason from that
 * table, and the calls that add its type word to the message factory and take it out.
 */
#include "LO_IconNotify.h"

#include "MSG_MessageFactory.h"

namespace {

// No text makes an icon notice.
const MSG_SubTypeTable::Entry theReasons[] = {
    {"icons_set", LO_IconNotify::ICONS_SET, nullptr},
    {"unknown", LO_IconNotify::UNKNOWN, nullptr},
};

} // namespace

const MSG_SubTypeTable LO_IconNotify::theTable("lo_icon", "LO Icon", LO_IconNotify::UNKNOWN,
                                               theReasons);

LO_IconNotify::LO_IconNotify(const MSG_Address &sender, int reason) : MSG_Family(sender)
{
    setSubType(theTable, reason);
}

LO_IconNotify::~LO_IconNotify() = default;

bool
LO_IconNotify::registerType()
{
    return MSG_MessageFactory::addType("lo_icon", nullptr);
}

void
LO_IconNotify::unregisterType()
{
    // Without a factory there is nothing to remove from.
    if (MSG_MessageFactory::get())
        MSG_MessageFactory::removeType("lo_icon");
}
