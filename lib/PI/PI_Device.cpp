/*
 * Routes file operations to the callbacks of the device that opened the file, and fills in for
 * some callbacks a device lacks. fpiOpen picks the device from the metadata and pairs it with the
 * handle in a PI_OpenFile, which the other host functions take; PI_Device wraps these functions
 * for one file at a time. Between beginHold and the matching endHold, fpiClose queues files per
 * thread, and the outermost endHold closes them together, as committed or discarded.
 */
#include "PI_Device.h"

#include "Linux_DeviceFS.h"
#include "OS_Printf.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PI_OpenFile.h"
#include "PI_PluginDevice.h"
#include "PI_PluginMgr.h"

#include <cstring>
#include <vector>

namespace
{
// Device names are read into this many characters.
const int theDeviceNameSize = 256;

// The holds of the calling thread and the files closed while one lasted.
thread_local int theHoldDepth = 0;
// Set exactly while a hold lasts on this thread, and owned by the outermost beginHold and endHold
// pair.
thread_local std::vector<PI_OpenFile *> *theHeldFiles = nullptr;
// Once set, it stays set until the next outermost beginHold, so one failed inner hold discards the
// files of the whole group.
thread_local bool theHeldFailed = false;

void
closeNow(PI_OpenFile *file, bool discard)
{
    const CPI_DeviceInfo *device = file->getDevice();
    // Comparing the close callback tells whether the handle is the built-in device's, the one kind
    // Linux_DeviceFS::discard can take. Discard has to come before close, while the handle is
    // still valid.
    if (discard && device->close == Linux_DeviceFS::getInfo().close)
        Linux_DeviceFS::discard(file->getHandle());
    if (device->close)
        device->close(file->getHandle());
    delete file;
}

// The callbacks of the device of that name, else of the built-in
// "filesystem" (registered or not).
const CPI_DeviceInfo *
findDevice(const char *name, PI_PluginDevice **record)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    PI_PluginDevice *found = mgr && name && *name ? mgr->findDevice(name) : nullptr;
    // An unknown name falls back to the default device instead of failing.
    if (!found && mgr)
        found = mgr->getDefaultDevice();
    if (record)
        *record = found;
    return found ? &found->getInfo() : &Linux_DeviceFS::getInfo();
}

// Reads and drops data until the target or the end of the data, and returns the position reached,
// which may be short of the target. Going from 100 to 200000 takes three reads of 65536 bytes and
// one of 3292 if each read is filled.
int64_t
skipForward(PI_OpenFile *file, int64_t target)
{
    // Without a way to seek, reading is the only way forward.
    std::vector<char> scratch(size_t(64 * 1024));
    while (file->getPosition() < target)
    {
        int64_t want = target - file->getPosition();
        if (want > int64_t(scratch.size()))
            want = int64_t(scratch.size());
        // fpiRead advances the file's position, which is what ends the loop; zero or an error
        // stops it early.
        if (fpiRead(file, scratch.data(), want) <= 0)
            break;
    }
    return file->getPosition();
}
} // namespace

//---------------------------------------------------------------------------
// Host functions.

PI_OpenFile *
fpiOpen(PI_Metadata *metadata)
{
    char name[theDeviceNameSize];
    // Without a "DEVICE" entry the name is empty, which selects the default device.
    if (!metadata || !metadata->getString("DEVICE", name, theDeviceNameSize))
        name[0] = '\0';
    const CPI_DeviceInfo *device = findDevice(name, nullptr);
    if (!device->open)
        return nullptr;
    void *handle = device->open(metadata);
    // The caller owns the result and gives it back through fpiClose.
    return handle ? new PI_OpenFile(device, handle) : nullptr;
}

void
fpiClose(PI_OpenFile *file)
{
    if (!file)
        return;
    if (theHoldDepth > 0 && theHeldFiles)
    {
        // The device has not closed the file yet, so its close runs at the end of the hold; the
        // caller must still treat the pointer as gone.
        theHeldFiles->push_back(file);
        return;
    }
    closeNow(file, false);
}

int
fpiIsOpen(PI_OpenFile *file)
{
    if (!file || !file->getDevice()->isOpen)
        return 0;
    return file->getDevice()->isOpen(file->getHandle());
}

void
fpiSync(PI_OpenFile *file)
{
    if (file && file->getDevice()->sync)
        file->getDevice()->sync(file->getHandle());
}

int64_t
fpiSetPosition(PI_OpenFile *file, int64_t offset, int whence)
{
    if (!file)
        return -1;
    const CPI_DeviceInfo *device = file->getDevice();
    if (device->setPosition)
    {
        // The callback takes an unsigned char, so 256 would arrive as 0 without this test.
        if (whence < 0 || whence > 255)
            return -1;
        int64_t result = device->setPosition(file->getHandle(), offset,
                                             static_cast<unsigned char>(whence));
        // A failed seek leaves the tracked position alone.
        if (result != -1)
            file->setPosition(result);
        return result;
    }

    // The device cannot seek: the target position is worked out here and
    // reached by reading forward.
    int64_t target;
    switch (whence)
    {
    case 0:
        target = offset;
        break;
    case 1:
        target = file->getPosition() + offset;
        break;
    case 2:
    {
        int64_t length = 0;
        if (!device->length || device->length(file->getHandle(), &length) != 1)
            return -1;
        // The offset counts from the end: length 1000 and offset -100 give 900, which can be
        // reached only from 900 or before.
        target = length + offset;
        break;
    }
    default:
        return -1;
    }
    // Reading cannot go back, so a target behind the current position fails.
    if (target < 0 || target < file->getPosition())
        return -1;
    if (target == file->getPosition())
        return target;
    return skipForward(file, target);
}

int64_t
fpiGetPosition(PI_OpenFile *file)
{
    if (!file)
        return 0;
    // The device's own answer comes first; the tracked position serves devices that cannot tell.
    if (file->getDevice()->getPosition)
        return file->getDevice()->getPosition(file->getHandle());
    return file->getPosition();
}

int
fpiFileLength(PI_OpenFile *file, int64_t *size)
{
    if (!file || !file->getDevice()->length)
        return 0;
    return file->getDevice()->length(file->getHandle(), size);
}

const void *
PImapFile(PI_OpenFile *file, int64_t *size)
{
    // The size is cleared first, so each failure leaves 0 in it. A null size also fails, since the
    // caller could not know how far the mapping reaches.
    if (size)
        *size = 0;
    if (!file || !size || !file->getDevice()->map)
        return nullptr;
    int64_t mapped = 0;
    const void *base = file->getDevice()->map(file->getHandle(), &mapped);
    if (!base || mapped <= 0)
        return nullptr;
    *size = mapped;
    return base;
}

int64_t
fpiRead(PI_OpenFile *file, void *buffer, int64_t count)
{
    if (!file || !file->getDevice()->read)
        return 0;
    int64_t n = file->getDevice()->read(file->getHandle(), buffer, count);
    // The position moves by what was really read: 1000 bytes out of 4096 asked move it by 1000.
    // Zero and error results leave it.
    if (n > 0)
        file->setPosition(file->getPosition() + n);
    return n;
}

int64_t
fpiWrite(PI_OpenFile *file, const void *data, int64_t count)
{
    if (!file || !file->getDevice()->write)
        return 0;
    int64_t n = file->getDevice()->write(file->getHandle(), data, count);
    if (n > 0)
        file->setPosition(file->getPosition() + n);
    return n;
}

PI_Metadata *
fpiGetMetadataForOpen(const char *file, const char *fileManager, float time)
{
    if (!file || !fileManager)
        return nullptr;
    PI_FileMgr manager(fileManager);
    return manager.getMetadata(file, time);
}

//---------------------------------------------------------------------------
// PI_Device.

void
PI_Device::beginHold()
{
    // Holds nest, and only the outermost one creates the list and clears the failure mark.
    if (theHoldDepth++ == 0)
    {
        theHeldFiles = new std::vector<PI_OpenFile *>;
        theHeldFailed = false;
    }
}

void
PI_Device::endHold(bool committed)
{
    // A call without a matching beginHold does nothing.
    if (theHoldDepth <= 0)
        return;
    if (!committed)
        theHeldFailed = true;
    if (--theHoldDepth > 0)
        return;
    std::vector<PI_OpenFile *> *held = theHeldFiles;
    // The list is detached before the files are closed, so nothing can be added to it during the
    // loop.
    theHeldFiles = nullptr;
    for (PI_OpenFile *file : *held)
        closeNow(file, theHeldFailed);
    delete held;
}

PI_Device::PI_Device(const char *name)
{
    // A null name selects no device here and prints nothing; an empty one goes on to the message
    // and the default device.
    if (!name)
        return;
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    myRecord = mgr && *name ? mgr->findDevice(name) : nullptr;
    if (myRecord)
    {
        myDevice = &myRecord->getInfo();
        return;
    }
    OSprintf("Device Plugin '%s' doesn't exist or is invalid!\n", name);
    // The record stays null when no default device is registered, but the callbacks are then the
    // built-in device's.
    myDevice = findDevice(nullptr, &myRecord);
}

PI_Device::~PI_Device()
{
    close();
}

bool
PI_Device::open(PI_Metadata *metadata)
{
    close();
    // fpiOpen looks the device up by this entry, so the name must be written before the call.
    if (myDevice && metadata)
        metadata->setString("DEVICE", myDevice->name ? myDevice->name : "filesystem");
    myFile = fpiOpen(metadata);
    return isOpen();
}

void
PI_Device::close()
{
    if (!myFile)
        return;
    // Inside a hold this only queues the file, yet the pointer is cleared, so the object can open
    // another one.
    fpiClose(myFile);
    myFile = nullptr;
}

bool
PI_Device::isOpen() const
{
    return myFile && fpiIsOpen(myFile) == 1;
}

void
PI_Device::sync()
{
    // A null myFile is fine here and in the calls below: syncing does nothing, seeking gives -1,
    // and position, read and write give 0.
    fpiSync(myFile);
}

int64_t
PI_Device::setPosition(int64_t offset, int whence)
{
    return fpiSetPosition(myFile, offset, whence);
}

int64_t
PI_Device::getPosition() const
{
    return fpiGetPosition(myFile);
}

int64_t
PI_Device::read(void *buffer, int64_t count)
{
    return fpiRead(myFile, buffer, count);
}

int64_t
PI_Device::write(const void *data, int64_t count)
{
    return fpiWrite(myFile, data, count);
}

bool
PI_Device::getLength(int64_t *size) const
{
    // Any device result other than 1 counts as failure.
    return myFile && fpiFileLength(myFile, size) == 1;
}
