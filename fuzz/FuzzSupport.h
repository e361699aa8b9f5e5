#ifndef FuzzSupport_h
#define FuzzSupport_h

// Shared pieces of the fuzz targets: the errors an input makes are caught in
// a list of their own and formatted (so that texts from the input pass
// through the message formats too), the input is cut into a selector byte
// and a NUL-terminated text, and messages are written as whole texts.

#include "MSG_Message.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz
{

// Collects the errors of one run; formats and drops them when it ends.
class ErrorScope
{
public:
    ErrorScope()
    {
        static const bool started = UT_ErrorMgr::start();
        (void)started;
        UT_ErrorMgr::get()->pushErrorList(&myErrors);
    }
    ~ErrorScope()
    {
        UT_ErrorMgr::get()->popErrorList();
        UT_CharString messages;
        myErrors.getMessages(messages);
    }
    ErrorScope(const ErrorScope &) = delete;
    ErrorScope &operator=(const ErrorScope &) = delete;

private:
    UT_ErrorList myErrors;
};

// The first byte of the input chooses among a target's variants; the rest
// is the text (which may hold NUL bytes: c_str() then stops at the first).
struct Input
{
    unsigned char selector = 0;
    std::string text;

    Input(const uint8_t *data, size_t size)
    {
        if (size > 0)
        {
            selector = data[0];
            text.assign(reinterpret_cast<const char *>(data) + 1, size - 1);
        }
    }
};

// A scratch file in /tmp named after the prefix, made at once and removed
// when the program ends; put replaces its bytes with the input's.
class ScratchFile
{
public:
    explicit ScratchFile(const char *prefix)
    {
        std::string pattern = std::string("/tmp/") + prefix + "XXXXXX";
        int fd = mkstemp(&pattern[0]);
        if (fd < 0)
            abort();
        close(fd);
        myPath = pattern;
    }
    ~ScratchFile() { unlink(myPath.c_str()); }
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;

    const char *path() const { return myPath.c_str(); }
    void put(const uint8_t *data, size_t size) const
    {
        FILE *out = fopen(myPath.c_str(), "wb");
        if (!out || (size && fwrite(data, 1, size, out) != size) || fclose(out) != 0)
            abort();
    }

private:
    std::string myPath;
};

// The whole text of a message: its type word, a blank and its own text.
inline std::string
messageText(const MSG_Message &msg)
{
    UT_CharString text(msg.getTypeName());
    text.append(' ');
    msg.saveToString(text);
    return text.buffer() ? text.buffer() : "";
}

} // namespace fuzz

#endif
