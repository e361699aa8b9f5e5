#include "IM_Trinary.h"

IM_Trinary::~IM_Trinary() = default;
