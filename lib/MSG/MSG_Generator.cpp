/*
 * Supplies do-nothing defaults, so a generator overrides only the hooks it needs.
 */
#include "MSG_Generator.h"

MSG_Generator::~MSG_Generator() = default;

void
MSG_Generator::shutdown()
{
}

bool
MSG_Generator::hasArrivals() const
{
    return false;
}
