#include "IM_Binary.h"

IM_Binary::~IM_Binary() = default;
