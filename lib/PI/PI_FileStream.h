#ifndef PI_FileStream_h
#define PI_FileStream_h

#include "OS_Stream.h"

#include <cstdint>

class PI_Device;
class PI_Metadata;

// The byte stream over a file named through a file manager and opened
// through a device: how project, preference and layout files are read and
// written.
//
// A stream is closed (no device), then open after openRead or openWrite,
// and closed again by close or its destructor. A stream whose open failed
// still holds its device and must be closed before it is opened again.
// Writing through the built-in device replaces the file as a whole when the
// stream is closed, and only when every write succeeded.
class PI_FileStream : public OS_Stream
{
public:
    PI_FileStream();
    ~PI_FileStream() override;

    PI_FileStream(const PI_FileStream &) = delete;
    PI_FileStream &operator=(const PI_FileStream &) = delete;

    // 0 without a device.
    int64_t read(void *buffer, int64_t count) override;
    int64_t write(const void *data, int64_t count) override;
    // Always null: the device reports its failures itself.
    const char *getError() const override;

    // False when the stream already has a device.
    virtual bool openRead(const char *fileName, const char *fileManager);
    // Opens for writing a new content (the old one is replaced).
    virtual bool openWrite(const char *fileName, const char *fileManager);
    // Opens an existing file for writing from its start, without replacing
    // or truncating it: for a file the caller has just reserved empty under
    // a temporary name and renames over its target itself, so the content
    // is written once and renamed once.
    bool openWriteReserved(const char *fileName, const char *fileManager);
    // True when the stream had a file open, every write moved all its
    // bytes and the device reported no failure while closing.
    virtual bool close();

    // The device's length; 0 when there is none.
    int64_t getLength() const;
    PI_Device *getDevice() const { return myDevice; }
    PI_Metadata *getMetadata() const { return myMetadata; }

private:
    bool open(const char *fileName, const char *fileManager, bool reading, bool truncate);

    PI_Device *myDevice = nullptr;
    PI_Metadata *myMetadata = nullptr;
    bool myWriteFailed = false;
};

#endif
