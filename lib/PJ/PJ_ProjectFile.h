#ifndef PJ_ProjectFile_h
#define PJ_ProjectFile_h

#include "PI_FileStream.h"
#include "UT_Bzip2Stream.h"
#include "UT_CharString.h"

#include <string>

// A project file open for reading: plain text, or bzip2 data when the
// file part of its path has the extension "cvonk" (exact case). While it is
// open its canonical path is on the list of files being read, so that a
// file group cannot read a file that is already being read further up.
// A file whose first bytes are no text (a compressed stream, an archive,
// NUL bytes) is refused at the open, in one report, before the grammar sees
// any of it.
class PJ_ProjectFile
{
public:
    enum Result
    {
        OPENED = 0,
        CANNOT_OPEN = 1,
        BEING_READ = 2,
        // Reported as "PJ" error 5, with what the file holds instead.
        NOT_TEXT = 3
    };

    PJ_ProjectFile() = default;
    // Closes the streams and leaves the list of files being read.
    ~PJ_ProjectFile();

    PJ_ProjectFile(const PJ_ProjectFile &) = delete;
    PJ_ProjectFile &operator=(const PJ_ProjectFile &) = delete;

    Result open(const char *path, const char *fileManager);
    // The text: the decompressing stream or the file itself; null unless
    // open succeeded.
    OS_Stream *getStream();
    // False when decompression failed (a damaged or truncated file); the
    // reason is reported as "PJ" error 3.
    bool checkComplete(const char *path);

    // True while the canonical form of the path is being read.
    static bool isBeingRead(const char *canonical);

private:
    // The decompressed text up to the end of the compressed data: the
    // bzip2 stream refuses reads after its end, which a reader that reads
    // until it gets nothing would take for damage.
    class Text : public OS_Stream
    {
    public:
        explicit Text(UT_Bzip2Stream &bzip) : myBzip(bzip) {}
        int64_t read(void *buffer, int64_t count) override;
        int64_t write(const void *, int64_t) override { return 0; }
        const char *getError() const override { return myBzip.getError(); }

    private:
        UT_Bzip2Stream &myBzip;
        bool myEnded = false;
    };

    // The text with its first bytes read ahead for the check, then handed
    // out again before the rest.
    class Head : public OS_Stream
    {
    public:
        // Reads up to size bytes of the stream ahead.
        void fill(OS_Stream *inner, size_t size);
        const std::string &getBytes() const { return myBytes; }
        int64_t read(void *buffer, int64_t count) override;
        int64_t write(const void *, int64_t) override { return 0; }
        const char *getError() const override { return myInner ? myInner->getError() : nullptr; }

    private:
        OS_Stream *myInner = nullptr;
        std::string myBytes;
        size_t myPos = 0;
    };

    PI_FileStream myFile;
    // The compressed bytes, read ahead for the check of a compressed
    // project; the bzip2 stream reads through it.
    Head myRaw;
    UT_Bzip2Stream myBzip;
    Text myText{myBzip};
    Head myHead;
    bool myOpened = false;
    bool myCompressed = false;
    bool myListed = false;
};

#endif
