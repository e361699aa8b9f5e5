/*
 * Carries bytes between a caller and a PI_Device. Opening asks a file manager for the file's
 * metadata record, sets the read, write and truncate modes on it and hands it to a new device;
 * reads, writes and length queries then go to that device until close deletes both objects. A
 * write that falls short is remembered in a flag, which close combines with the device's own
 * reports to form its result.
 */
#include "PI_FileStream.h"

#include "PI_Device.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

namespace
{
const int theDeviceNameSize = 256;
} // namespace

PI_FileStream::PI_FileStream() = default;

PI_FileStream::~PI_FileStream()
{
    // The result of close is dropped here, so a caller that must know whether its content was
    // written has to call close itself.
    if (myDevice)
        close();
    delete myMetadata;
}

int64_t
PI_FileStream::read(void *buffer, int64_t count)
{
    return myDevice ? myDevice->read(buffer, count) : 0;
}

int64_t
PI_FileStream::write(const void *data, int64_t count)
{
    if (!myDevice)
        return 0;
    int64_t n = myDevice->write(data, count);
    // The flag sticks: once 100 of 4096 bytes were taken, later full writes do not clear it, and
    // close returns false.
    if (n != count)
        myWriteFailed = true;
    return n;
}

const char *
PI_FileStream::getError() const
{
    return nullptr;
}

bool
PI_FileStream::open(const char *fileName, const char *fileManager, bool reading, bool truncate)
{
    if (myDevice)
        return false;
    PI_FileMgr manager(fileManager);
    delete myMetadata;
    myMetadata = manager.getMetadata(fileName, 0.0f);
    myWriteFailed = false;

    char device[theDeviceNameSize];
    if (!myMetadata || !myMetadata->getString("DEVICE", device, theDeviceNameSize))
        device[0] = '\0';
    if (myMetadata)
    {
        fpiSetRead(myMetadata, reading ? 1 : 0);
        fpiSetWrite(myMetadata, reading ? 0 : 1);
        fpiSetTrunc(myMetadata, truncate ? 1 : 0);
    }
    // The device is kept even when opening fails, so the test at the top refuses another open
    // until close has run.
    myDevice = new PI_Device(device);
    return myMetadata && myDevice->open(myMetadata);
}

bool
PI_FileStream::openRead(const char *fileName, const char *fileManager)
{
    return open(fileName, fileManager, true, false);
}

bool
PI_FileStream::openWrite(const char *fileName, const char *fileManager)
{
    return open(fileName, fileManager, false, true);
}

bool
PI_FileStream::openWriteReserved(const char *fileName, const char *fileManager)
{
    return open(fileName, fileManager, false, false);
}

bool
PI_FileStream::close()
{
    bool ok = false;
    if (myDevice && myDevice->isOpen())
    {
        // What the device reports while it closes (a replacement that could
        // not be put in place) is passed on to the caller's list, and tells
        // this stream that the close failed.
        UT_ErrorMgr *errors = UT_ErrorMgr::get();
        UT_ErrorList reports;
        errors->pushErrorList(&reports);
        myDevice->close();
        errors->popErrorList();
        // Reports below ABORT still count as a successful close.
        ok = !myWriteFailed && reports.getSeverity() < UT_Error::ABORT;
        // Added only after the pop, since before it they would go back into the local list.
        errors->addErrors(reports);
    }
    delete myMetadata;
    myMetadata = nullptr;
    delete myDevice;
    myDevice = nullptr;
    myWriteFailed = false;
    return ok;
}

int64_t
PI_FileStream::getLength() const
{
    int64_t size = 0;
    if (!myDevice || !myDevice->getLength(&size))
        return 0;
    return size;
}
