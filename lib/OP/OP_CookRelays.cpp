/*
 * Keeps one shared set of relays, emptied whenever a queue with another serial asks.
 */
#include "OP_CookRelays.h"

#include "MSG_Queue.h"

OP_CookRelays &
OP_CookRelays::of(const MSG_Queue &queue)
{
    static OP_CookRelays all;
    if (all.serial != queue.getSerial())
    {
        all.relays.clear();
        all.changed.clear();
        all.serial = queue.getSerial();
    }
    return all;
}
