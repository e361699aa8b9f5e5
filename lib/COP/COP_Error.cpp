/*
 * Supplies the message text for each image-node error code. The codes of COP_Error::Code index the
 * table directly, so its order has to follow the enum.
 */
#include "COP_Error.h"

namespace {

// Adding a message means adding its code and raising NUM_ERRORS as well; with too few strings the
// last entries would be null. The conversions fix the argument types and order: FIELD_RANGE takes
// a string, then an integer.
const char *const theFormats[COP_Error::NUM_ERRORS] = {
    "Kernel image needs to be float",
    "Kernel image needs to be an odd size",
    "Input A and B require the same number of channels",
    "Unable to open file '%s' for read",
    "Unable to retrieve info for '%s' to open with",
    "Unable to open image file '%s'",
    "Unable to write file '%s' because file exists and overwrite is off",
    "Unable to get value for parameter",
    "%s",
    "Input needs to have an even number of lines",
    "Input sequence needs to have an even number of frames",
    "Input A and Input B require the same bit depth",
    "Input A and Input B require the same size",
    "Input A and Input B require the same offset",
    "Frame %d is out of range",
    "Unable to get field %s because input frame %d is out of range",
    "Input %s needs at least %d channels",
    "Input %s must contain %d channels",
    "Output specified has too many channels",
    "Track node/points not selected",
    "Invalid transform",
    "This node cannot be viewed because it contains no inputs or outputs",
    "This node requires an even number of inputs",
    "Invalid pixmath expression",
    "%s",
};

} // namespace

const char *
COP_Error::getTypeName()
{
    return "COP";
}

const char *const *
COP_Error::getFormats()
{
    return theFormats;
}
