/*
 * Holds the message formats of the node code in one constant array, which callers reach by error
 * code together with the type name they are filed under.
 */
#include "OP_Error.h"

// Position is the only link to the codes, so a new text goes in at its code's index:
// UNKNOWN_NODE_TYPE is 21 and its text is the 22nd entry. A surplus entry does not compile, but a
// forgotten one silently leaves a null pointer at the end.
static const char *const theFormats[OP_Error::NUM_ERRORS] = {
    "Could not find node %s\n",
    "%s is not connected",
    "Not enough sources specified",
    "Unable to marinate",
    "Unable to find specified parameter",
    "Unable to find parameter '%s'",
    "Unable to get value for parameter",
    "Unable to set parameter '%s' to a value of '%s'",
    "Unable to add a key point to parameter '%s' with a value of '%s'",
    "Unable to set parameter '%s'",
    "Unable to add key shape to parameter '%s'",
    "Unable to get value for parameter '%s'",
    "Unable to add sub parameter '%s'",
    "Error moving parameter item",
    "Error removing parameter item",
    "Error renaming parameter item",
    "Input loops are not allowed",
    "Cannot add input, asking for %u, %u allowed",
    "Beyond end of inputs, asking for %u, %u available",
    "Cannot add output, asking for %u, %u allowed",
    "Beyond end of outputs, asking for %u, %u available",
    "Unknown node type '%s'",
};

const char *
OP_Error::getTypeName()
{
    return "OP";
}

const char *const *
OP_Error::getFormats()
{
    return theFormats;
}
