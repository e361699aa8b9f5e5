/*
 * Gives the abstract border class its out-of-line virtual destructor.
 */
#include "IM_Border.h"

IM_Border::~IM_Border() = default;
