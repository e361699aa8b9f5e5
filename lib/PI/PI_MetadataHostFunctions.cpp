#include "PI_Metadata.h"

#include "OS_Printf.h"
#include "PI_HostFunctions.h"
#include "PI_Util.h"
#include "UT_String.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

//---------------------------------------------------------------------------
// Host functions. A null handle raises PI error 1 and answers 0.

namespace
{
bool
checkHandle(const PI_Metadata *metadata)
{
    if (!metadata)
        PIaddError(1);
    return metadata != nullptr;
}
} // namespace

PI_Metadata *
fpiCreateMetadata()
{
    return new PI_Metadata;
}

void
fpiDeleteMetadata(PI_Metadata *metadata)
{
    delete metadata;
}

void
fpiClearMetadata(PI_Metadata *metadata)
{
    if (metadata)
        metadata->clear();
}

PI_Metadata *
fpiCloneMetadata(PI_Metadata *metadata)
{
    return metadata ? metadata->clone() : nullptr;
}

int
fpiMergeMetadata(PI_Metadata *destination, PI_Metadata *source)
{
    if (!destination || !source)
        return 0;
    return destination->merge(*source);
}

int
fpiUnsetMetadata(PI_Metadata *metadata, const char *key)
{
    return checkHandle(metadata) && metadata->unset(key);
}

void
fpiPrintMetadata(PI_Metadata *metadata)
{
    if (metadata)
        metadata->print();
}

int
fpiSetMetaString(PI_Metadata *metadata, const char *key, const char *value)
{
    return checkHandle(metadata) && metadata->setString(key, value);
}

int
fpiSetMetaBool(PI_Metadata *metadata, const char *key, int value)
{
    return checkHandle(metadata) && metadata->setBool(key, value);
}

int
fpiSetMetaInt32(PI_Metadata *metadata, const char *key, int value)
{
    return checkHandle(metadata) && metadata->setInt32(key, value);
}

int
fpiSetMetaFloat32(PI_Metadata *metadata, const char *key, float value)
{
    return checkHandle(metadata) && metadata->setFloat32(key, value);
}

int
fpiSetMetaInt64(PI_Metadata *metadata, const char *key, int64_t value)
{
    return checkHandle(metadata) && metadata->setInt64(key, value);
}

int
fpiSetMetaFloat64(PI_Metadata *metadata, const char *key, double value)
{
    return checkHandle(metadata) && metadata->setFloat64(key, value);
}

int
fpiGetMetaString(PI_Metadata *metadata, const char *key, char *buffer, int size)
{
    return checkHandle(metadata) && metadata->getString(key, buffer, size);
}

int
fpiGetMetaBool(PI_Metadata *metadata, const char *key, int *value)
{
    return checkHandle(metadata) && metadata->getBool(key, value);
}

int
fpiGetMetaInt32(PI_Metadata *metadata, const char *key, int *value)
{
    return checkHandle(metadata) && metadata->getInt32(key, value);
}

int
fpiGetMetaFloat32(PI_Metadata *metadata, const char *key, float *value)
{
    return checkHandle(metadata) && metadata->getFloat32(key, value);
}

int
fpiGetMetaInt64(PI_Metadata *metadata, const char *key, int64_t *value)
{
    return checkHandle(metadata) && metadata->getInt64(key, value);
}

int
fpiGetMetaFloat64(PI_Metadata *metadata, const char *key, double *value)
{
    return checkHandle(metadata) && metadata->getFloat64(key, value);
}

// Named accessors.

int
fpiSetFilename(PI_Metadata *metadata, const char *file)
{
    return fpiSetMetaString(metadata, "FILENAME", file);
}

int
fpiGetFilename(PI_Metadata *metadata, char *buffer, int size)
{
    return fpiGetMetaString(metadata, "FILENAME", buffer, size);
}

int
fpiSetDeviceName(PI_Metadata *metadata, const char *device)
{
    return fpiSetMetaString(metadata, "DEVICE", device);
}

int
fpiGetDeviceName(PI_Metadata *metadata, char *buffer, int size)
{
    return fpiGetMetaString(metadata, "DEVICE", buffer, size);
}

int
fpiSetRead(PI_Metadata *metadata, int read)
{
    return fpiSetMetaInt32(metadata, "READ", read);
}

int
fpiGetRead(PI_Metadata *metadata, int *read)
{
    return fpiGetMetaInt32(metadata, "READ", read);
}

int
fpiSetWrite(PI_Metadata *metadata, int write)
{
    return fpiSetMetaInt32(metadata, "WRITE", write);
}

int
fpiGetWrite(PI_Metadata *metadata, int *write)
{
    return fpiGetMetaInt32(metadata, "WRITE", write);
}

int
fpiSetTrunc(PI_Metadata *metadata, int truncate)
{
    return fpiSetMetaInt32(metadata, "TRUNCATE", truncate);
}

int
fpiGetTrunc(PI_Metadata *metadata, int *truncate)
{
    return fpiGetMetaInt32(metadata, "TRUNCATE", truncate);
}

int
fpiSetFileSize(PI_Metadata *metadata, int64_t size)
{
    return fpiSetMetaInt64(metadata, "FILESIZE", size);
}

int
fpiGetFileSize(PI_Metadata *metadata, int64_t *size)
{
    return fpiGetMetaInt64(metadata, "FILESIZE", size);
}

int
fpiSetFileLastMod(PI_Metadata *metadata, const char *date)
{
    return fpiSetMetaString(metadata, "LASTMOD", date);
}

int
fpiGetFileLastMod(PI_Metadata *metadata, char *buffer, int size)
{
    return fpiGetMetaString(metadata, "LASTMOD", buffer, size);
}

int
fpiSetImageSize(PI_Metadata *metadata, int fullWidth, int fullHeight, int width, int height,
                int x, int y)
{
    return fpiSetMetaInt32(metadata, "IMG_FULLSIZEX", fullWidth) &&
           fpiSetMetaInt32(metadata, "IMG_FULLSIZEY", fullHeight) &&
           fpiSetMetaInt32(metadata, "IMG_SIZEX", width) &&
           fpiSetMetaInt32(metadata, "IMG_SIZEY", height) &&
           fpiSetMetaInt32(metadata, "IMG_OFFSETX", x) &&
           fpiSetMetaInt32(metadata, "IMG_OFFSETY", y);
}

int
fpiGetImageSize(PI_Metadata *metadata, int *fullWidth, int *fullHeight, int *width, int *height,
                int *x, int *y)
{
    return fpiGetMetaInt32(metadata, "IMG_FULLSIZEX", fullWidth) &&
           fpiGetMetaInt32(metadata, "IMG_FULLSIZEY", fullHeight) &&
           fpiGetMetaInt32(metadata, "IMG_SIZEX", width) &&
           fpiGetMetaInt32(metadata, "IMG_SIZEY", height) &&
           fpiGetMetaInt32(metadata, "IMG_OFFSETX", x) &&
           fpiGetMetaInt32(metadata, "IMG_OFFSETY", y);
}

int
fpiSetImageChannels(PI_Metadata *metadata, int channels)
{
    return fpiSetMetaInt32(metadata, "IMG_CHANNELS", channels);
}

int
fpiGetImageChannels(PI_Metadata *metadata, int *channels)
{
    return fpiGetMetaInt32(metadata, "IMG_CHANNELS", channels);
}

int
fpiSetImageBitDepth(PI_Metadata *metadata, int depth)
{
    return fpiSetMetaInt32(metadata, "IMG_BITDEPTH", depth);
}

int
fpiGetImageBitDepth(PI_Metadata *metadata, int *depth)
{
    return fpiGetMetaInt32(metadata, "IMG_BITDEPTH", depth);
}

namespace
{
int
getFlag(PI_Metadata *metadata, const char *key)
{
    int value = 0;
    return fpiGetMetaInt32(metadata, key, &value) && value != 0;
}
} // namespace

int
fpiSetImageIsLog(PI_Metadata *metadata, int isLog)
{
    return fpiSetMetaInt32(metadata, "IMG_ISLOG", isLog != 0);
}

int
fpiGetImageIsLog(PI_Metadata *metadata)
{
    return getFlag(metadata, "IMG_ISLOG");
}

int
fpiSetImageIsVideo(PI_Metadata *metadata, int isVideo)
{
    return fpiSetMetaInt32(metadata, "IMG_ISVIDEO", isVideo != 0);
}

int
fpiGetImageIsVideo(PI_Metadata *metadata)
{
    return getFlag(metadata, "IMG_ISVIDEO");
}

int
fpiSetImageIsPremultiplied(PI_Metadata *metadata, int isPremultiplied)
{
    return fpiSetMetaInt32(metadata, "IMG_ISPREMULT", isPremultiplied != 0);
}

int
fpiGetImageIsPremultiplied(PI_Metadata *metadata)
{
    return getFlag(metadata, "IMG_ISPREMULT");
}

int
fpiSetImageSubSupport(PI_Metadata *metadata, int subSupport)
{
    return fpiSetMetaInt32(metadata, "IMG_SUBSUPPORT", subSupport != 0);
}

int
fpiGetImageSubSupport(PI_Metadata *metadata)
{
    return getFlag(metadata, "IMG_SUBSUPPORT");
}

int
fpiSetImageVideoGamma(PI_Metadata *metadata, float gamma)
{
    return fpiSetMetaFloat32(metadata, "IMG_VIDEOGAMMA", gamma);
}

int
fpiGetImageVideoGamma(PI_Metadata *metadata, float *gamma)
{
    return fpiGetMetaFloat32(metadata, "IMG_VIDEOGAMMA", gamma);
}

int
fpiSetImagePixelRatio(PI_Metadata *metadata, float ratio)
{
    return fpiSetMetaFloat32(metadata, "IMG_PIXELRATIO", ratio);
}

int
fpiGetImagePixelRatio(PI_Metadata *metadata, float *ratio)
{
    return fpiGetMetaFloat32(metadata, "IMG_PIXELRATIO", ratio);
}

int
fpiSetImageRangeStart(PI_Metadata *metadata, int frame)
{
    return fpiSetMetaInt32(metadata, "IMG_SEQ_STARTFRAME", frame);
}

int
fpiGetImageRangeStart(PI_Metadata *metadata, int *frame)
{
    return fpiGetMetaInt32(metadata, "IMG_SEQ_STARTFRAME", frame);
}

int
fpiSetImageRangeEnd(PI_Metadata *metadata, int frame)
{
    return fpiSetMetaInt32(metadata, "IMG_SEQ_ENDFRAME", frame);
}

int
fpiGetImageRangeEnd(PI_Metadata *metadata, int *frame)
{
    return fpiGetMetaInt32(metadata, "IMG_SEQ_ENDFRAME", frame);
}

int
fpiSetImageRangeIncr(PI_Metadata *metadata, int increment)
{
    return fpiSetMetaInt32(metadata, "IMG_SEQ_INCR", increment);
}

int
fpiGetImageRangeIncr(PI_Metadata *metadata, int *increment)
{
    return fpiGetMetaInt32(metadata, "IMG_SEQ_INCR", increment);
}

int
fpiGetParmEvalTime(PI_Metadata *metadata, float *time)
{
    return fpiGetMetaFloat32(metadata, "PARM_EVAL_TIME", time);
}

int
fpiSetIsDir(PI_Metadata *metadata, int isDir)
{
    return fpiSetMetaInt32(metadata, "IS_DIRECTORY", isDir);
}

int
fpiGetIsDir(PI_Metadata *metadata, int *isDir)
{
    return fpiGetMetaInt32(metadata, "IS_DIRECTORY", isDir);
}

int
fpiSetIsFile(PI_Metadata *metadata, int isFile)
{
    return fpiSetMetaInt32(metadata, "IS_REGULAR_FILE", isFile);
}

int
fpiGetIsFile(PI_Metadata *metadata, int *isFile)
{
    return fpiGetMetaInt32(metadata, "IS_REGULAR_FILE", isFile);
}
