/*
 * Adds KIND_PRESSED_COLORS to the given kind and keeps its other bits.
 */
#include "WS_DragLook.h"

WS_DragLook::WS_DragLook(LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind | KIND_PRESSED_COLORS)
{
}

WS_DragLook::~WS_DragLook() = default;
