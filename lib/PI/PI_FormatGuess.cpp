/*
 * Works out what kind of image a file is by comparing its first bytes with a table of signatures
 * and, when none matches, by looking its extension up in the same table. The constructor does all
 * the work and leaves the answers in fields that the getters return. The plug-in manager is then
 * asked for a reader by extension: those of the recognised format, or the file's own when the
 * format is unknown.
 */
#include "PI_FormatGuess.h"

#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PI_PluginMgr.h"
#include "UT_QuietErrors.h"

#include <cstring>
#include <string>
#include <strings.h>

namespace
{
// A well-known image format: its name, its signatures (bytes at the
// start of every file of it; length 0 ends the list) and the extensions
// readers of it list.
struct Signature
{
    const char *bytes;
    size_t length;
};

struct KnownFormat
{
    const char *name;
    Signature signatures[3];
    const char *extensions[5];
};

// Slots left out are zero, so the loops skip them by their length 0 or null extension. Targa has
// no signature and can be recognised by extension alone.
const KnownFormat theFormats[] = {
    {"TIFF", {{"II*\0", 4}, {"MM\0*", 4}, {"II+\0", 4}}, {"tif", "tiff"}},
    {"PNG", {{"\x89PNG\r\n\x1a\n", 8}}, {"png"}},
    {"JPEG", {{"\xff\xd8\xff", 3}}, {"jpg", "jpeg", "jpe"}},
    {"OpenEXR", {{"\x76\x2f\x31\x01", 4}}, {"exr"}},
    {"DPX", {{"SDPX", 4}, {"XPDS", 4}}, {"dpx"}},
    {"Cineon", {{"\x80\x2a\x5f\xd7", 4}, {"\xd7\x5f\x2a\x80", 4}}, {"cin"}},
    {"GIF", {{"GIF87a", 6}, {"GIF89a", 6}}, {"gif"}},
    {"Photoshop", {{"8BPS", 4}}, {"psd"}},
    {"JPEG 2000", {{"\0\0\0\x0cjP  \r\n\x87\n", 12}}, {"jp2", "j2k"}},
    {"Radiance HDR", {{"#?RADIANCE", 10}, {"#?RGBE", 6}}, {"hdr", "pic"}},
    {"SGI", {{"\x01\xda", 2}}, {"sgi", "rgb", "rgba", "bw"}},
    {"BMP", {{"BM", 2}}, {"bmp"}},
    {"Targa", {}, {"tga", "targa"}},
};

// Must not be smaller than the longest signature in the table, the 12 bytes of JPEG 2000.
const size_t theHeadSize = 16;

bool
readerFor(PI_PluginMgr *mgr, const char *extension)
{
    return mgr && extension && *extension && mgr->findImageReaderByExtension(extension, nullptr);
}

bool
sameText(const char *a, const char *b)
{
    return strcasecmp(a, b) == 0;
}
} // namespace

PI_FormatGuess::PI_FormatGuess(PI_Metadata *file, const char *name, const char *fileManager)
{
    UT_QuietErrors quiet;
    unsigned char head[theHeadSize] = {0};
    int64_t got = 0;
    // A copy of the record is opened for reading only: the caller's record
    // keeps the modes it had.
    PI_Metadata *reading = file ? fpiCloneMetadata(file) : nullptr;
    if (reading)
    {
        fpiSetRead(reading, 1);
        fpiSetWrite(reading, 0);
        fpiSetTrunc(reading, 0);
    }
    if (PI_OpenFile *open = reading ? fpiOpen(reading) : nullptr)
    {
        // A read may deliver fewer bytes than asked for, so it is repeated until the head is full
        // or nothing more comes.
        while (got < int64_t(theHeadSize))
        {
            const int64_t n = fpiRead(open, head + got, int64_t(theHeadSize) - got);
            if (n <= 0)
                break;
            got += n;
        }
        fpiClose(open);
    }
    if (reading)
        fpiDeleteMetadata(reading);
    PI_FileMgr manager(fileManager);
    if (name && *name)
        manager.getExtension(myExtension, name);
    if (!myExtension.isEmpty() && myExtension[0] == '.')
        myExtension = UT_CharString(myExtension.buffer() + 1);

    const KnownFormat *known = nullptr;
    // The first match wins. The length test matters because the unread part of head is zero: a
    // three-byte file holding "II*" would otherwise match the four-byte TIFF signature.
    for (const KnownFormat &format : theFormats)
        for (const Signature &s : format.signatures)
            if (!known && s.length && size_t(got) >= s.length &&
                std::memcmp(head, s.bytes, s.length) == 0)
                known = &format;
    // Extensions count only when the bytes decided nothing, so a PNG file named picture.jpg stays
    // PNG.
    for (const KnownFormat &format : theFormats)
        for (const char *ext : format.extensions)
            if (!known && ext && !myExtension.isEmpty() && sameText(ext, myExtension.buffer()))
                known = &format;

    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (known)
    {
        myFormat = known->name;
        // One reader for one of the extensions is enough.
        for (const char *ext : known->extensions)
            myHasReader = myHasReader || readerFor(mgr, ext);
        if (!myHasReader)
            myMissing = (std::string("no installed plug-in reads ") + known->name + " images").c_str();
    }
    else if (!myExtension.isEmpty())
    {
        myHasReader = readerFor(mgr, myExtension.buffer());
        if (!myHasReader)
            myMissing = (std::string("no installed plug-in reads '.") + myExtension.buffer() +
                         "' files")
                            .c_str();
    }
}
