/*
 * Keeps one creator for each of three viewer tools in file-scope pointers: start makes them, the
 * getters lend them out and stop deletes them. A getter returns null before start and after stop.
 */
#include "CIV_Tools.h"

#include "CIV_ToolBufferControl.h"
#include "CIV_ToolForegroundBuffer.h"
#include "CIV_ToolReferenceBuffer.h"
#include "IV_ToolCreator.h"

namespace {
IV_ToolCreator *theFront = nullptr;
IV_ToolCreator *theReference = nullptr;
IV_ToolCreator *theBuffers = nullptr;
} // namespace

bool
CIV_Tools::start()
{
    // Testing each pointer by itself lets start run again without making a second creator and
    // losing the first.
    if (!theFront)
        theFront = new IV_ToolCreator("Front Buffer", "fg_controls",
                                      &CIV_ToolForegroundBuffer::create, true, true);
    if (!theReference)
        theReference = new IV_ToolCreator("Reference Buffer", "ref_controls",
                                          &CIV_ToolReferenceBuffer::create, true, false);
    if (!theBuffers)
        theBuffers = new IV_ToolCreator("Buffer Assignments", "buf_controls",
                                        &CIV_ToolBufferControl::create, false, true);
    return theFront && theReference && theBuffers;
}

void
CIV_Tools::stop()
{
    delete theFront;
    delete theReference;
    delete theBuffers;
    // Null pointers let a later start make the creators anew.
    theFront = theReference = theBuffers = nullptr;
}

IV_ToolCreator *
CIV_Tools::getFrontCreator()
{
    return theFront;
}

IV_ToolCreator *
CIV_Tools::getReferenceCreator()
{
    return theReference;
}

IV_ToolCreator *
CIV_Tools::getBufferCreator()
{
    return theBuffers;
}
