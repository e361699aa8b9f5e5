/*
 * Gives the note base class its out-of-line virtual destructor.
 */
#include "IM_CacheNote.h"

IM_CacheNote::~IM_CacheNote() = default;
