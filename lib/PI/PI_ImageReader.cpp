/*
 * Drives an image-format plug-in through one open file at a time. An open call sets the access
 * flags in the file record, makes the evaluation context current and keeps the handle the plug-in
 * returns; the read, write and frame calls pass that handle back until close() clears it. Opening
 * for writing, writing a region and closing run inside a PI_Device hold, which is ended with the
 * success known so far.
 */
#include "PI_ImageReader.h"

#include "OS_Printf.h"
#include "PI_Device.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PI_PluginImageReader.h"
#include "PI_PluginMgr.h"

PI_ImageReader::PI_ImageReader(const char *name)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    myRecord = mgr ? mgr->findImageReader(name) : nullptr;
    if (myRecord)
        myInfo = &myRecord->getInfo();
    else
        OSprintf("Image Reader Plugin '%s' doesn't exist or is invalid\n", name ? name : "");
}

PI_ImageReader::PI_ImageReader(PI_PluginImageReader *record)
    : myRecord(record),
      myInfo(record ? &record->getInfo() : nullptr)
{
}

PI_ImageReader::~PI_ImageReader()
{
    // Has to come first: close() still needs the handle and the callbacks in myInfo.
    close();
    delete myMetadata;
    myRecord = nullptr;
}

bool
PI_ImageReader::openRead(PI_EvalContext *context, PI_Metadata *file, PI_Metadata *info)
{
    // The flags are set before the callback is checked, so they are changed in the caller's record
    // even when this returns false.
    fpiSetRead(file, 1);
    fpiSetWrite(file, 0);
    fpiSetTrunc(file, 0);
    if (!myInfo || !myInfo->openRead)
        return false;
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (mgr)
        mgr->pushContext(context);
    myHandle = myInfo->openRead(file, info);
    if (mgr)
        mgr->popContext();
    return myHandle != nullptr;
}

bool
PI_ImageReader::openWrite(PI_EvalContext *context, PI_Metadata *file, PI_Metadata *info)
{
    return openWriteTruncating(context, file, info, true);
}

bool
PI_ImageReader::openWriteReserved(PI_EvalContext *context, PI_Metadata *file, PI_Metadata *info)
{
    return openWriteTruncating(context, file, info, false);
}

bool
PI_ImageReader::openWriteTruncating(PI_EvalContext *context, PI_Metadata *file,
                                    PI_Metadata *info, bool truncate)
{
    fpiSetRead(file, 0);
    fpiSetWrite(file, 1);
    fpiSetTrunc(file, truncate ? 1 : 0);
    if (!myInfo || !myInfo->openWrite)
        return false;
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (mgr)
        mgr->pushContext(context);
    // A plug-in that gives up while opening may already have closed the
    // new file: it must not replace the target.
    PI_Device::beginHold();
    myHandle = myInfo->openWrite(file, info);
    // Assigned, not accumulated: a new open starts with a clean state, whatever happened to the
    // file before.
    myWriteFailed = myHandle == nullptr;
    PI_Device::endHold(!myWriteFailed);
    if (mgr)
        mgr->popContext();
    return myHandle != nullptr;
}

bool
PI_ImageReader::readRegion(CPI_Image &image)
{
    return myHandle && myInfo->readRegion && myInfo->readRegion(myHandle, &image);
}

bool
PI_ImageReader::readLines(CPI_Image &image)
{
    return myHandle && myInfo->readLines && myInfo->readLines(myHandle, &image);
}

bool
PI_ImageReader::writeRegion(CPI_Image &image)
{
    if (!myHandle || !myInfo->writeRegion)
        return false;
    PI_Device::beginHold();
    const bool ok = myInfo->writeRegion(myHandle, &image) != 0;
    // Once set, the failure sticks until close() or the next open for writing. If the second of
    // three regions fails, the third may still return true, but its hold and the one in close()
    // end with false.
    myWriteFailed = myWriteFailed || !ok;
    PI_Device::endHold(!myWriteFailed);
    return ok;
}

bool
PI_ImageReader::writeMore(int value)
{
    return myHandle && myInfo->writeMore && myInfo->writeMore(myHandle, value);
}

bool
PI_ImageReader::setFrame(int frame)
{
    return myHandle && myInfo->setFrame && myInfo->setFrame(myHandle, frame);
}

bool
PI_ImageReader::close()
{
    if (!myHandle || !myInfo->close)
        return false;
    // The files the plug-in closes are committed only when nothing it was
    // asked to write failed and it closed without error.
    PI_Device::beginHold();
    bool ok = myInfo->close(myHandle) != 0;
    PI_Device::endHold(ok && !myWriteFailed);
    myHandle = nullptr;
    myWriteFailed = false;
    return ok;
}

void
PI_ImageReader::setMetadata(PI_Metadata *metadata)
{
    delete myMetadata;
    myMetadata = metadata ? metadata->clone() : nullptr;
}

bool
PI_ImageReader::hasCapability(unsigned mask) const
{
    // All bits of the mask must be set, so a mask of two bits fails when the plug-in has only one
    // of them.
    return myInfo && (myInfo->capabilities & mask) == mask;
}

bool PI_ImageReader::hasFrames() const { return hasCapability(CPI_CAP_SEQUENCE_FILE); }
// A plug-in without a readLines callback counts as reading regions even if it does not set the
// capability bit.
bool
PI_ImageReader::readsRegions() const
{
    return myInfo && (hasCapability(CPI_CAP_READS_REGIONS) || !myInfo->readLines);
}
bool
PI_ImageReader::writesRegions() const
{
    return myInfo && (hasCapability(CPI_CAP_WRITES_REGIONS) || !myInfo->writeMore);
}

// The lower result wins when both bits are set: TRY_LAST together with TRY_LATER gives 0.
int
PI_ImageReader::getPriority(unsigned capabilities)
{
    if (capabilities & CPI_CAP_TRY_LAST)
        return 0;
    if (capabilities & CPI_CAP_TRY_LATER)
        return 1;
    return 2;
}

int
PI_ImageReader::getPriority() const
{
    return myInfo ? getPriority(myInfo->capabilities) : 0;
}
