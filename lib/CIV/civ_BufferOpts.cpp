#include "civ_BufferOpts.h"

// No item is chosen until the user picks one.
civ_BufferOpts::civ_BufferOpts()
{
    setInt(-1);
}

civ_BufferOpts::~civ_BufferOpts() = default;
