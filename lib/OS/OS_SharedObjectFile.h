#ifndef OS_SharedObjectFile_h
#define OS_SharedObjectFile_h

#include "UT_CharString.h"

#include <cstdint>
#include <sys/types.h>

// A shared object file looked at before the loader maps it. The loader maps
// each load segment of the file as it is declared; a segment that reaches
// past the end of a file cut short (a copy still being written to a shared
// folder) is mapped anyway, and the first touch of it kills the program
// with a bus error before it can say anything. check() opens the file and
// reads its ELF headers on that descriptor: the header must be of this
// program's class, byte order and processor, the file a shared object, and
// its program headers, load segments and section headers must all lie
// inside the file as it stands. The descriptor stays open, so that
// isUnchanged() can tell afterwards whether the path still names the file
// that was checked, at the size it had.
class OS_SharedObjectFile
{
public:
    OS_SharedObjectFile() = default;
    ~OS_SharedObjectFile();
    OS_SharedObjectFile(const OS_SharedObjectFile &) = delete;
    OS_SharedObjectFile &operator=(const OS_SharedObjectFile &) = delete;

    // True when the file can be handed to the loader; otherwise getReason()
    // says why not, in words for a user ("it is cut short at ...").
    bool check(const char *path);
    // Whether the path names the checked file still, with the size and
    // modification time it had when it was checked.
    bool isUnchanged() const;
    // Closes the descriptor; isUnchanged() is false afterwards.
    void close();

    const char *getReason() const { return myReason.buffer() ? myReason.buffer() : ""; }
    // The size of the file when it was checked, and how far its declared
    // parts reach (0 until the headers were read).
    int64_t getSize() const { return mySize; }
    int64_t getReach() const { return myReach; }

private:
    bool fail(const char *reason);
    bool checkHeaders();

    int myFd = -1;
    UT_CharString myPath;
    UT_CharString myReason;
    int64_t mySize = 0;
    int64_t myReach = 0;
    dev_t myDevice = 0;
    ino_t myInode = 0;
    int64_t myModified = 0;
};

#endif
