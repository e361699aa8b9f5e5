/*
 * Gives the job base class its out-of-line virtual destructor.
 */
#include "UT_MultiThreaded.h"

UT_MultiThreaded::~UT_MultiThreaded() = default;
