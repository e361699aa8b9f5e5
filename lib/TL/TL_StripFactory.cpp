/*
 * Makes strips through one shared function pointer that starts as makePlain and is never set to
 * null, so create calls it without a check.
 */
#include "TL_StripFactory.h"

#include "TL_Strip.h"

namespace {

TL_Strip *
makePlain(TL_Timeline *canvas, OP_Node *node)
{
    return new TL_Strip(canvas, node);
}

TL_StripFactory::Maker theMaker = &makePlain;

} // namespace

TL_Strip *
TL_StripFactory::create(TL_Timeline *canvas, OP_Node *node)
{
    return theMaker(canvas, node);
}

void
TL_StripFactory::setMaker(Maker maker)
{
    theMaker = maker ? maker : &makePlain;
}

TL_StripFactory::Maker
TL_StripFactory::getMaker()
{
    return theMaker;
}
