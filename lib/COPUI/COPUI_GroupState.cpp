/*
 * Defines the defaulted constructor and destructor; the node is not deleted.
 */
#include "COPUI_GroupState.h"

COPUI_GroupState::COPUI_GroupState() = default;

COPUI_GroupState::~COPUI_GroupState() = default;
