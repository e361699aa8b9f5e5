#ifndef OS_Tag_h
#define OS_Tag_h

#include "OS_Directory.h"
#include "UT_CharString.h"

#include <atomic>
#include <cstdint>

// The per-process temporary directory, named by a prefix and a tag number
// (the process id, or the tag several cooperating programs share), and
// the unique file names made in it.
//
// The directory is made private (mode 0700). One that already exists is
// used only when it is a real directory (not a link) owned by the
// effective user with no group or other write permission; anything else
// holding the name is left alone and a new private directory is made
// beside it, the name followed by "." and a random part.
//
// The directory is held (a shared lock) while the tag lives. Starting a
// tag removes the directories of the same prefix that killed programs of
// this user left in the folder: only real directories (never a link)
// owned by the effective user and open to nobody else, named prefix.<number> or
// prefix.<number>.<random part>, whose number is no live process and
// which no program holds.
class OS_Tag
{
public:
    // False when a tag already exists or its directory cannot be made or
    // trusted; the failure is reported on the terminal.
    static bool start(const char *tempDirectory, uint64_t tag, const char *prefix);
    // As start, without a word on the terminal: on failure why says what
    // stopped it, as the end of a sentence about the temporary directory
    // ("does not exist", "is not a folder", "cannot be written to", ...).
    static bool tryStart(const char *tempDirectory, uint64_t tag, const char *prefix,
                         UT_CharString &why);
    // Deletes the tag; its directory is removed when it is empty.
    static void stop();
    static OS_Tag *get();

    uint64_t getTag() const { return myTag; }
    const OS_Directory &getDirectory() const { return myDirectory; }
    const char *getPath() const { return myDirectory.getPath(); }

    // out = directory/prefix + counter + "." + extension; prefix and
    // extension may be null. The counter advances in base 36 ("0"-"9",
    // "a"-"z"), and names that already exist are passed over. Any thread
    // may call it: each call takes its own counter values.
    void makeTempPath(const char *prefix, const char *extension, UT_CharString &out);

    // Creates a new file under a fresh name (as makeTempPath gives it)
    // with O_CREAT|O_EXCL|O_NOFOLLOW and mode 0600, so that an existing
    // file or link is never opened. The descriptor (read and write), or -1;
    // out holds the file's path.
    int openTempFile(const char *prefix, const char *extension, UT_CharString &out);

    // Steps a 6-character base-36 counter (exposed for tests).
    static void advanceCounter(char counter[7]);

private:
    OS_Tag(uint64_t tag);
    ~OS_Tag();
    OS_Tag(const OS_Tag &) = delete;
    OS_Tag &operator=(const OS_Tag &) = delete;

    bool makeDirectory(const char *tempDirectory, const char *name, UT_CharString &why);
    // Takes the shared lock of the directory made; false when the name no
    // longer names that directory.
    bool holdDirectory();
    static void removeStaleDirectories(const char *tempDirectory, const char *prefix,
                                       const char *own);
    void nextName(const char *prefix, const char *extension, UT_CharString &out);

    uint64_t myTag;
    OS_Directory myDirectory;
    // Names handed out so far; written in base 36 as six characters.
    std::atomic<uint64_t> myCount{0};
    bool myOwnsDirectory = false;
    // The directory, open and locked shared while the tag lives.
    int myLock = -1;
};

#endif
