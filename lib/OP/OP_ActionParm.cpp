#include "OP_ActionParm.h"

OP_ActionParm::~OP_ActionParm() = default;
