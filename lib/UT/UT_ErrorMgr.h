#ifndef UT_ErrorMgr_h
#define UT_ErrorMgr_h

#include "OS_Printf.h"
#include "UT_CharString.h"

#include <cstdarg>
#include <deque>

class UT_ErrorList;

// Where running code drops the errors meant for the user. Every thread has
// its own manager (a thread_local, destroyed when its thread ends) holding a
// stack of error lists: an error added while a list is pushed goes to the
// top list, one added while none is pushed is dropped. The tables of
// message formats by category are shared by the whole process.
class UT_ErrorMgr
{
public:
    typedef void (*ReportCallback)(UT_ErrorList &errors);

    UT_ErrorMgr();
    virtual ~UT_ErrorMgr();

    UT_ErrorMgr(const UT_ErrorMgr &) = delete;
    UT_ErrorMgr &operator=(const UT_ErrorMgr &) = delete;

    // Registers "Common"; the first step of every program's start.
    static bool start();
    // Unregisters every table; every thread gets a fresh manager on its next
    // get() (the calling thread's old one is deleted at once).
    static void stop();
    // The calling thread's manager, created on first use.
    static UT_ErrorMgr *get();
    // Adds or replaces a category. The array is not copied: it must outlive
    // the registration.
    static void registerErrorTable(const char *name, const char *const *formats, int count);
    // The format of (name, code): "UNKNOWN ERROR TYPE" for an unregistered
    // name, "BAD ERROR INDEX" for a code (taken unsigned) beyond the table,
    // else the entry itself, which may be null.
    static const char *getErrorFormat(const char *name, int code);

    // The caller keeps owning the list; popping an empty stack does nothing.
    void pushErrorList(UT_ErrorList *list);
    void popErrorList();
    UT_ErrorList *getErrorList() const;
    int getSeverity() const;

    void addMessage(const char *type, int code, ...);
    void addWarning(const char *type, int code, ...);
    void addAbort(const char *type, int code, ...);
    void addFatal(const char *type, int code, ...);
    void addMessageV(const char *type, int code, va_list args);
    void addWarningV(const char *type, int code, va_list args);
    void addAbortV(const char *type, int code, va_list args);
    void addFatalV(const char *type, int code, va_list args);

    void addCommonMessage(int code, ...);
    void addCommonWarning(int code, ...);
    void addCommonAbort(int code, ...);
    void addCommonFatal(int code, ...);
    void addCommonMessageV(int code, va_list args);
    void addCommonWarningV(int code, va_list args);
    void addCommonAbortV(int code, va_list args);
    void addCommonFatalV(int code, va_list args);

    // A "System" abort whose code is the calling thread's errno at the call.
    void addSystemError(const char *format, ...) OS_PRINTF_FORMAT(2, 3);
    void addSystemErrorV(const char *format, va_list args) OS_PRINTF_FORMAT(2, 0);

    // Appends copies of the other list's errors to the current list.
    void addErrors(const UT_ErrorList &other);
    // Appends the current list's messages, joined by "\n".
    void getMessages(UT_CharString &out) const;
    // Hands the current list to the report hook, or prints its messages
    // followed by one newline.
    void reportErrors();
    void setReportCallback(ReportCallback callback) { myReport = callback; }

private:
    void add(const char *type, int code, int severity, va_list args);

    ReportCallback myReport = nullptr;
    std::deque<UT_ErrorList *> myStack;
};

#endif
