/*
 * Loads an icon file into display image memory in two steps that share one reader. open asks the
 * plug-in manager for a reader, checks the size, channels and depth it reports, and keeps the
 * reader only if they pass. read then uses that reader, either straight into the image or through
 * a temporary buffer when the byte layouts differ. The reader belongs to this object and is closed
 * by the next open, a failed open or the destructor.
 */
#include "RE_DispImgIO.h"

#include "PI_HostFunctions.h"
#include "PI_ImageReader.h"
#include "PI_PluginMgr.h"
#include "RE_DisplayImg.h"
#include "RE_XLib.h"
#include "UT_ErrorMgr.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
// IM's "Cannot open file with the attributes: %s".
const int theAttributesError = 22;

void
refuse(const char *why)
{
    UT_ErrorMgr::get()->addAbort("IM", theAttributesError, why);
}
} // namespace

RE_DispImgIO::RE_DispImgIO(const char *filename) : myFilename(filename) {}

RE_DispImgIO::~RE_DispImgIO()
{
    closeReader();
}

void
RE_DispImgIO::closeReader()
{
    if (myReader)
    {
        myReader->close();
        delete myReader;
        myReader = nullptr;
    }
}

bool
RE_DispImgIO::open(int &width, int &height)
{
    myWidth = myHeight = myChannels = 0;
    closeReader();
    width = height = 0;
    if (!myFilename.buffer() || !*myFilename.buffer())
        return false;
    // Both metadata objects belong to this function: file carries the name in, info brings the
    // picture's description back, and every path from here deletes them.
    PI_Metadata *file = fpiCreateMetadata();
    PI_Metadata *info = fpiCreateMetadata();
    if (!file || !info)
    {
        if (file)
            fpiDeleteMetadata(file);
        if (info)
            fpiDeleteMetadata(info);
        return false;
    }
    fpiSetFilename(file, myFilename.buffer());

    bool ok = false;
    PI_PluginMgr *manager = PI_PluginMgr::get();
    myReader = manager ? manager->openImageReader(file, info, "filemanager", nullptr) : nullptr;
    // A reader that is not open is deleted here without close, so that later myReader non-null
    // means an open reader.
    if (myReader && !myReader->isOpen())
    {
        delete myReader;
        myReader = nullptr;
    }
    // The first test that fails ends the chain with ok still false; the two empty branches add no
    // message of their own. A depth the reader does not report is accepted, and only a reported
    // depth other than 8 is refused.
    int fullWidth = 0, fullHeight = 0, w = 0, h = 0, x = 0, y = 0, channels = 0, depth = 0;
    if (!myReader)
        refuse("Unable to determin file type");
    else if (!fpiGetImageSize(info, &fullWidth, &fullHeight, &w, &h, &x, &y) || fullWidth <= 0 ||
             fullHeight <= 0)
        ;
    else if (!fpiGetImageChannels(info, &channels))
        ;
    else if (channels != 3 && channels != 4)
        refuse("Display image must be 3 or 4 channels");
    else if (fpiGetImageBitDepth(info, &depth) && depth != 8)
        refuse("Bad pixel type for a display image");
    else
    {
        myWidth = fullWidth;
        myHeight = fullHeight;
        myChannels = channels;
        ok = true;
    }
    width = myWidth;
    height = myHeight;
    if (!ok)
        closeReader();
    fpiDeleteMetadata(file);
    fpiDeleteMetadata(info);
    return ok;
}

namespace {
// bytes = a x b x c, false when it does not fit a size_t.
bool
product(size_t a, size_t b, size_t c, size_t &bytes)
{
    // Zero is handled first because the overflow test below divides by b and c.
    if (a == 0 || b == 0 || c == 0)
    {
        bytes = 0;
        return true;
    }
    if (a > SIZE_MAX / b || a * b > SIZE_MAX / c)
        return false;
    bytes = a * b * c;
    return true;
}
} // namespace

bool
RE_DispImgIO::read(RE_BaseDisplayImg *image)
{
    if (!myReader || !image || !image->getData())
        return false;
    const int width = image->getWidth(), height = image->getHeight();
    const int bpp = image->getBytesPerPixel();
    size_t fileBytes = 0, imageBytes = 0;
    if (width <= 0 || height <= 0 ||
        !product(size_t(width), size_t(height), size_t(myChannels), fileBytes) ||
        !product(size_t(width), size_t(height), size_t(bpp), imageBytes))
        return false;

    CPI_Image request;
    std::memset(&request, 0, sizeof request);
    request.width = width;
    request.height = height;
    request.bitsPerChannel = 8;

    const int r = image->getRedOffset(), g = image->getGreenOffset(), b = image->getBlueOffset();
    // Equal byte counts mean that the file has as many channels as the image has bytes per pixel,
    // so with red, green, blue at 0, 1, 2 the reader can fill the image directly. A 3-channel file
    // for a 4-byte image takes the buffer path.
    if (r == 0 && g == 1 && b == 2 && fileBytes == imageBytes)
    {
        request.channels = bpp;
        request.data = image->getData();
        return myReader->readRegion(request);
    }

    unsigned char *buffer = static_cast<unsigned char *>(std::malloc(fileBytes));
    if (!buffer)
        return false;
    request.channels = myChannels;
    request.data = buffer;
    bool ok = myReader->readRegion(request);
    if (ok)
    {
        // src steps by the file's channels and dst by the image's pixel size. With offsets 2, 1, 0
        // a file pixel 10, 20, 30 is stored as 30, 20, 10; a fourth file channel is skipped.
        const size_t n = size_t(myChannels);
        for (int y = 0; y < height; ++y)
        {
            const unsigned char *src = buffer + size_t(y) * size_t(width) * n;
            unsigned char *dst = image->getPixel(0, y);
            for (int x = 0; x < width; ++x, src += n, dst += bpp)
            {
                dst[r] = src[0];
                dst[g] = src[1];
                dst[b] = src[2];
            }
        }
    }
    std::free(buffer);
    return ok;
}
