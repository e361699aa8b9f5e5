/*
 * Keeps the given class name as a bare pointer, so the string must outlive the widget.
 */
#include "NP_Standin.h"

NP_Standin::NP_Standin(OP_Node *node, PRM_Base *parm, NP_State *state, const char *className,
                       int variant)
    : NP_Base(node, parm, state), myClassName(className), myVariant(variant)
{
}

NP_Standin::~NP_Standin() = default;
