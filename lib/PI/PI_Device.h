#ifndef PI_Device_h
#define PI_Device_h

#include "vonk_plugin.h"

#include <cstdint>

class PI_OpenFile;
class PI_PluginDevice;

// A handle on a device found by name, with at most one file open through
// it. Host code that reads or writes files through devices (file streams,
// image readers) uses it; the calls behave as the device host functions of
// the same meaning on the file it holds.
class PI_Device
{
public:
    // A null name gives a handle without a device. A name no device has
    // prints "Device Plugin '%s' doesn't exist or is invalid!\n" and uses
    // the built-in "filesystem".
    explicit PI_Device(const char *name);
    // Closes an open file.
    ~PI_Device();

    PI_Device(const PI_Device &) = delete;
    PI_Device &operator=(const PI_Device &) = delete;

    bool hasDevice() const { return myDevice != nullptr; }
    // The device's registration record; null for a built-in that is not
    // registered.
    PI_PluginDevice *getRecord() const { return myRecord; }

    // Names this handle's device in the metadata, opens the file through
    // the device the metadata names and keeps it; a file already open is
    // closed first. True when the file is open.
    bool open(PI_Metadata *metadata);
    void close();
    // True when the device says the file is open.
    bool isOpen() const;
    void sync();
    int64_t setPosition(int64_t offset, int whence);
    int64_t getPosition() const;
    int64_t read(void *buffer, int64_t count);
    int64_t write(const void *data, int64_t count);
    // True when the device gave the length.
    bool getLength(int64_t *size) const;

    PI_OpenFile *getOpenFile() const { return myFile; }

    // Whole-file saves of a format plug-in are committed only when the
    // plug-in succeeds. Between beginHold and endHold on one thread (holds
    // nest), fpiClose keeps the files it is given open; the outermost
    // endHold closes them, and with committed false it first tells the
    // built-in device to drop its new file, so that the target keeps its
    // old content and the temporary file is removed.
    static void beginHold();
    static void endHold(bool committed);

private:
    PI_PluginDevice *myRecord = nullptr;
    const CPI_DeviceInfo *myDevice = nullptr;
    PI_OpenFile *myFile = nullptr;
};

#endif
