/*
 * Forwards host calls to the callbacks of an image-operation plug-in, found by name or given as a
 * record. create() stores the pointer the plug-in returns, and the later callbacks get it back as
 * their first argument. Where the record or callback is missing, a default is returned instead: 1
 * from destroy(), prepare() and finish(), 0 from the image and description calls. The destructor
 * does not call destroy(), so the owner has to.
 */
#include "PI_ImageOp.h"

#include "OS_Printf.h"
#include "PI_PluginImageOp.h"
#include "PI_PluginMgr.h"

PI_ImageOp::PI_ImageOp(const char *name)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    myRecord = mgr && name ? mgr->findImageOp(name) : nullptr;
    if (!myRecord)
        OSprintf("Image Op Plugin '%s' doesn't exist of is invalid\n", name ? name : "");
}

PI_ImageOp::PI_ImageOp(PI_PluginImageOp *record)
    : myRecord(record)
{
}

PI_ImageOp::~PI_ImageOp() = default;

const CPI_ImageOpInfo *
PI_ImageOp::info() const
{
    return myRecord ? &myRecord->getInfo() : nullptr;
}

// Without a create callback the private data becomes null, which also drops a pointer set earlier
// through setPrivateData().
void
PI_ImageOp::create()
{
    myData = info() && info()->create ? info()->create() : nullptr;
}

int
PI_ImageOp::destroy()
{
    return info() && info()->destroy ? info()->destroy(myData) : 1;
}

int
PI_ImageOp::processLines(CPI_Image *a, CPI_Image *b, int count)
{
    return info() && info()->processLines ? info()->processLines(myData, a, b, count) : 0;
}

int
PI_ImageOp::computeInputDesc(CPI_ImageDesc &needed, const CPI_ImageDesc &wanted, int input)
{
    return info() && info()->computeInputDesc
               ? info()->computeInputDesc(myData, &needed, wanted, input)
               : 0;
}

int
PI_ImageOp::computeResultDesc(CPI_ImageDesc &result, CPI_ImageDesc *inputs, int count)
{
    return info() && info()->computeResultDesc
               ? info()->computeResultDesc(myData, &result, inputs, count)
               : 0;
}

int
PI_ImageOp::execute(CPI_Image *result, CPI_Image *inputs, int count)
{
    return info() && info()->execute ? info()->execute(myData, result, inputs, count) : 0;
}

bool
PI_ImageOp::hasExecute() const
{
    return info() && info()->execute;
}

int
PI_ImageOp::prepare()
{
    return info() && info()->prepare ? info()->prepare(myData) : 1;
}

int
PI_ImageOp::finish(int flag)
{
    return info() && info()->finish ? info()->finish(myData, flag) : 1;
}

// An operation without a record counts as having one input.
int
PI_ImageOp::getNumInputs() const
{
    return info() ? info()->numInputs : 1;
}

int
PI_ImageOp::isMultiThreaded() const
{
    return info() ? info()->multiThreaded : 1;
}

int
PI_ImageOp::getProcessFlag() const
{
    return info() ? info()->processFlag : 0;
}
