#ifndef PI_OpenFile_h
#define PI_OpenFile_h

#include "vonk_plugin.h"

#include <cstdint>

// A file opened through a device: the device's callbacks, the handle its
// open returned, and the position the host keeps (0 after open; it follows
// every read, write and accepted change of position). Plug-ins hold it as
// an opaque handle from fpiOpen to fpiClose.
class PI_OpenFile
{
public:
    PI_OpenFile(const CPI_DeviceInfo *device, void *handle)
        : myDevice(device),
          myHandle(handle)
    {
    }

    PI_OpenFile(const PI_OpenFile &) = delete;
    PI_OpenFile &operator=(const PI_OpenFile &) = delete;

    const CPI_DeviceInfo *getDevice() const { return myDevice; }
    void *getHandle() const { return myHandle; }
    int64_t getPosition() const { return myPosition; }
    void setPosition(int64_t position) { myPosition = position; }

private:
    const CPI_DeviceInfo *myDevice;
    void *myHandle;
    int64_t myPosition = 0;
};

#endif
