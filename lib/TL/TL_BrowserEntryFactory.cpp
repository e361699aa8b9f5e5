/*
 * Creates browser entries through one replaceable function pointer, which is never null because it
 * starts as makePlain and setMaker() puts that back when given null.
 */
#include "TL_BrowserEntryFactory.h"

#include "TL_BrowserEntry.h"

namespace {

TL_BrowserEntry *
makePlain(OP_Node *node, UI_Value *strip, UI_Value *labelWidth)
{
    return new TL_BrowserEntry(node, strip, labelWidth);
}

TL_BrowserEntryFactory::Maker theMaker = &makePlain;

} // namespace

TL_BrowserEntry *
TL_BrowserEntryFactory::create(OP_Node *node, UI_Value *strip, UI_Value *labelWidth)
{
    return theMaker(node, strip, labelWidth);
}

void
TL_BrowserEntryFactory::setMaker(Maker maker)
{
    theMaker = maker ? maker : &makePlain;
}
