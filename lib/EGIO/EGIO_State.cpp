/*
 * Defines the state's constructor and destructor, both defaulted.
 */
#include "EGIO_State.h"

EGIO_State::EGIO_State() = default;

EGIO_State::~EGIO_State() = default;
