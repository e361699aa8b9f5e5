#ifndef PI_ImageReader_h
#define PI_ImageReader_h

#include "vonk_plugin.h"

class PI_EvalContext;
class PI_Metadata;
class PI_PluginImageReader;

// A handle on an image-format plug-in (which reads and also writes
// images): its registration record, its callbacks and the handle the
// plug-in returned when a file was opened. Every operation on a closed
// handle, or one whose plug-in lacks the callback, answers false and calls
// nothing.
class PI_ImageReader
{
public:
    // Prints "Image Reader Plugin '%s' doesn't exist or is invalid\n" for a
    // name no image reader has; the handle then has no reader.
    explicit PI_ImageReader(const char *name);
    // No look-up and no message; null gives a handle without reader.
    explicit PI_ImageReader(PI_PluginImageReader *record);
    // Closes an open file.
    ~PI_ImageReader();

    PI_ImageReader(const PI_ImageReader &) = delete;
    PI_ImageReader &operator=(const PI_ImageReader &) = delete;

    bool isValid() const { return myRecord != nullptr; }
    bool isOpen() const { return myHandle != nullptr; }
    PI_PluginImageReader *getRecord() const { return myRecord; }

    // Set the file's access flags (read; write with truncation), then, with
    // the context current on the calling thread, call the plug-in's open.
    // The plug-in reports what it learns about the image in info.
    bool openRead(PI_EvalContext *context, PI_Metadata *file, PI_Metadata *info);
    bool openWrite(PI_EvalContext *context, PI_Metadata *file, PI_Metadata *info);
    // openWrite for a file the caller has just reserved empty under a
    // temporary name and renames over its target itself: written in place,
    // neither truncated nor replaced, so that its content is written once
    // and renamed once.
    bool openWriteReserved(PI_EvalContext *context, PI_Metadata *file, PI_Metadata *info);
    bool readRegion(CPI_Image &image);
    // One row per call, from the top row of the region down.
    bool readLines(CPI_Image &image);
    bool writeRegion(CPI_Image &image);
    bool writeMore(int value);
    bool setFrame(int frame);
    // The close callback's result; false when nothing is open.
    bool close();

    // Keeps a copy of the record (the previous copy is released).
    void setMetadata(PI_Metadata *metadata);
    PI_Metadata *getMetadata() const { return myMetadata; }

    // The capability bits.
    bool hasFrames() const;
    bool readsRegions() const;
    bool writesRegions() const;
    // Whether the capabilities word has every bit of the mask (CPI_CAP_
    // bits); false without a reader.
    bool hasCapability(unsigned mask) const;
    // The trial priority: 0 with CPI_CAP_TRY_LAST, else 1 with
    // CPI_CAP_TRY_LATER, else 2.
    int getPriority() const;
    static int getPriority(unsigned capabilities);

private:
    bool openWriteTruncating(PI_EvalContext *context, PI_Metadata *file, PI_Metadata *info,
                             bool truncate);

    PI_PluginImageReader *myRecord = nullptr;
    const CPI_ImageReaderInfo *myInfo = nullptr;
    void *myHandle = nullptr;
    // A write call of the open file failed: its close commits nothing.
    bool myWriteFailed = false;
    PI_Metadata *myMetadata = nullptr;
};

#endif
