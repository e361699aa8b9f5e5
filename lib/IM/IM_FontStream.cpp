/*
 * Feeds a font file to FreeType through callbacks over a PI_FileStream. open() builds the stream
 * record and puts the file in its descriptor pointer, which the static read and closeStream
 * callbacks cast back; openArgs() then lends the record to FreeType. While that pointer is
 * non-null, the record owns a file still to be closed.
 */
#include "IM_FontStream.h"

#include "PI_Device.h"
#include "PI_FileMgr.h"
#include "PI_FileStream.h"

#include <limits>

IM_FontStream::IM_FontStream() = default;

IM_FontStream::~IM_FontStream()
{
    close();
}

unsigned long
IM_FontStream::read(FT_Stream stream, unsigned long offset, unsigned char *buffer,
                    unsigned long count)
{
    auto *file = static_cast<PI_FileStream *>(stream->descriptor.pointer);
    PI_Device *device = file ? file->getDevice() : nullptr;
    // Without a device both kinds of call fail: a seek (count 0) returns non-zero, a read returns
    // 0 bytes.
    if (!device)
        return count == 0 ? 1 : 0;
    bool moved = device->setPosition(int64_t(offset), 0) == int64_t(offset);
    // A read of no bytes is a seek: 0 tells FreeType it succeeded.
    if (count == 0)
        return moved ? 0 : 1;
    if (!moved)
        return 0;
    int64_t n = file->read(buffer, int64_t(count));
    return n > 0 ? static_cast<unsigned long>(n) : 0;
}

void
IM_FontStream::closeStream(FT_Stream stream)
{
    auto *file = static_cast<PI_FileStream *>(stream->descriptor.pointer);
    if (file)
    {
        file->close();
        delete file;
    }
    // Null marks the file as gone, so a later close() frees only the record and does not delete
    // the file twice.
    stream->descriptor.pointer = nullptr;
}

const char *
IM_FontStream::open(const std::string &facePath)
{
    close();
    // Only the first bar splits: "A|b|c" gives manager "A" and file "b|c".
    size_t split = facePath.find('|');
    if (split == std::string::npos)
        return "File Manager Missing for font file";
    std::string manager = facePath.substr(0, split);
    std::string file = facePath.substr(split + 1);
    // An unknown manager would fall back to the built-in one; the font
    // names a manager that must exist.
    if (!PI_FileMgr(manager.c_str()).getName())
        return "Unable to get metadata for font file";
    std::unique_ptr<PI_FileStream> stream(new PI_FileStream);
    if (!stream->openRead(file.c_str(), manager.c_str()))
    {
        const char *why = stream->getMetadata() ? "Unable to open font file"
                                                : "Unable to get metadata for font file";
        stream->close();
        return why;
    }
    int64_t length = stream->getLength();
    myStream.reset(new FT_StreamRec());
    myStream->size = length > 0 && uint64_t(length) <= std::numeric_limits<unsigned long>::max()
                         ? static_cast<unsigned long>(length)
                         : 0;
    myStream->pos = 0;
    // Ownership passes to the record only after the last failure return; until then the unique_ptr
    // frees the file.
    myStream->descriptor.pointer = stream.release();
    myStream->read = read;
    myStream->close = closeStream;
    return nullptr;
}

FT_Open_Args
IM_FontStream::openArgs()
{
    FT_Open_Args args = {};
    args.flags = FT_OPEN_STREAM;
    args.stream = myStream.get();
    return args;
}

void
IM_FontStream::close()
{
    if (myStream && myStream->descriptor.pointer)
        closeStream(myStream.get());
    myStream.reset();
}
