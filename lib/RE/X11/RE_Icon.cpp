/*
 * Defines the constructor and destructor, which add nothing to RE_BaseIcon.
 */
#include "RE_Icon.h"

RE_Icon::RE_Icon() = default;

RE_Icon::~RE_Icon() = default;
