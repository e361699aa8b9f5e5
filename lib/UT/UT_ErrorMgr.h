#ifndef UT_ErrorMgr_h
#define UT_ErrorMgr_h

#include "OS_Printf.h"
#include "UT_CharString.h"
#include "UT_Error.h"

#include <cstdarg>
#include <cstddef>
#include <deque>
#include <type_traits>
#include <utility>

class UT_ErrorList;

// The formats of the "Common" category, by name: the code of a common
// error. Each one's arguments are given by UT_CommonArgs below.
enum UT_CommonError
{
    UT_COMMON_OUT_OF_MEMORY = 0,          // "Out of memory"
    UT_COMMON_OUT_OF_MEMORY_BYTES,        // "... allocate %zu bytes"
    UT_COMMON_INVALID_TOKEN,              // "Unable to load. Invalid token: '%s'"
    UT_COMMON_MISSING_TOKEN,              // "Missing token: '%s'"
    UT_COMMON_EXPECTING,                  // "Expecting %s in file %s at line %d"
    UT_COMMON_TEXT,                       // "%s": the message itself
    UT_COMMON_EXECUTE_FAILED,             // "Could not execute command: '%s'"
    UT_COMMON_DSO_FAILED,                 // "Could not open DSO because: '%s'"
    UT_COMMON_CREATE_DIRECTORY_FAILED,    // directory, reason
    UT_COMMON_OPEN_DIRECTORY_FAILED,      // directory, reason
    UT_COMMON_OPEN_FILE_FAILED,           // file, reason
    UT_COMMON_CREATE_FILE_FAILED,         // file, reason
    UT_COMMON_RENAME_FAILED,              // "Could not rename %s file"
    UT_COMMON_NO_SUCH_FILE,               // "No such file exists: '%s'"
    UT_COMMON_NO_SUCH_OPTION,             // "No such option '%s'"
    UT_COMMON_AMBIGUOUS_OPTION,           // "Option '%s' matches more than one option"
    UT_COMMON_OPTION_TAKES_NO_ARGUMENT,   // "Option '%s' cannot have an argument"
    UT_COMMON_OPTION_NEEDS_ARGUMENT,      // "Option '%s' needs an argument"
    UT_NUM_COMMON_ERRORS
};

// The arguments a common format takes, in order, as a function type: its
// conversions read exactly these (%zu a size_t, %d an int, %s a C string).
template <UT_CommonError Code>
struct UT_CommonArgs;
#define UT_COMMON_ARGS(CODE, ...)                                            \
    template <>                                                              \
    struct UT_CommonArgs<CODE>                                               \
    {                                                                        \
        typedef void Type(__VA_ARGS__);                                      \
    }
template <>
struct UT_CommonArgs<UT_COMMON_OUT_OF_MEMORY>
{
    typedef void Type();
};
UT_COMMON_ARGS(UT_COMMON_OUT_OF_MEMORY_BYTES, size_t);
UT_COMMON_ARGS(UT_COMMON_INVALID_TOKEN, const char *);
UT_COMMON_ARGS(UT_COMMON_MISSING_TOKEN, const char *);
UT_COMMON_ARGS(UT_COMMON_EXPECTING, const char *, const char *, int);
UT_COMMON_ARGS(UT_COMMON_TEXT, const char *);
UT_COMMON_ARGS(UT_COMMON_EXECUTE_FAILED, const char *);
UT_COMMON_ARGS(UT_COMMON_DSO_FAILED, const char *);
UT_COMMON_ARGS(UT_COMMON_CREATE_DIRECTORY_FAILED, const char *, const char *);
UT_COMMON_ARGS(UT_COMMON_OPEN_DIRECTORY_FAILED, const char *, const char *);
UT_COMMON_ARGS(UT_COMMON_OPEN_FILE_FAILED, const char *, const char *);
UT_COMMON_ARGS(UT_COMMON_CREATE_FILE_FAILED, const char *, const char *);
UT_COMMON_ARGS(UT_COMMON_RENAME_FAILED, const char *);
UT_COMMON_ARGS(UT_COMMON_NO_SUCH_FILE, const char *);
UT_COMMON_ARGS(UT_COMMON_NO_SUCH_OPTION, const char *);
UT_COMMON_ARGS(UT_COMMON_AMBIGUOUS_OPTION, const char *);
UT_COMMON_ARGS(UT_COMMON_OPTION_TAKES_NO_ARGUMENT, const char *);
UT_COMMON_ARGS(UT_COMMON_OPTION_NEEDS_ARGUMENT, const char *);
#undef UT_COMMON_ARGS

// True when the arguments A are those of the code's format: as many, and
// each made into the type its conversion reads without narrowing (an
// unsigned for %zu is widened; an int, a double or a string object is not
// taken).
template <class P, class A, class = void>
struct UT_CommonConverts : std::false_type
{
};
template <class P, class A>
struct UT_CommonConverts<P, A, std::void_t<decltype(P{std::declval<A>()})>> : std::true_type
{
};
template <class... A>
struct UT_CommonGiven
{
};
template <class F, class Given, class = void>
struct UT_CommonTakesAll : std::false_type
{
};
template <class... P, class... A>
struct UT_CommonTakesAll<void(P...), UT_CommonGiven<A...>,
                         std::enable_if_t<sizeof...(P) == sizeof...(A)>>
    : std::conjunction<UT_CommonConverts<P, A>...>
{
};
template <UT_CommonError Code, class... A>
using UT_CommonTakes = UT_CommonTakesAll<typename UT_CommonArgs<Code>::Type, UT_CommonGiven<A...>>;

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

    // A common error, its format chosen by name and its arguments those the
    // format takes (UT_CommonArgs), each converted to the type its
    // conversion reads before it goes through the variable arguments; a
    // narrowing conversion or a missing or extra argument does not compile:
    //     mgr->addCommonAbort<UT_COMMON_OPEN_FILE_FAILED>(path, reason);
    template <UT_CommonError Code, class... A>
    void addCommonMessage(A &&...args)
    {
        addCommon<Code>(UT_Error::MESSAGE, std::forward<A>(args)...);
    }
    template <UT_CommonError Code, class... A>
    void addCommonWarning(A &&...args)
    {
        addCommon<Code>(UT_Error::WARNING, std::forward<A>(args)...);
    }
    template <UT_CommonError Code, class... A>
    void addCommonAbort(A &&...args)
    {
        addCommon<Code>(UT_Error::ABORT, std::forward<A>(args)...);
    }
    template <UT_CommonError Code, class... A>
    void addCommonFatal(A &&...args)
    {
        addCommon<Code>(UT_Error::FATAL, std::forward<A>(args)...);
    }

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
    template <UT_CommonError Code, class... A>
    void addCommon(UT_Error::Severity severity, A &&...args)
    {
        constexpr bool takes = UT_CommonTakes<Code, A &&...>::value;
        static_assert(takes, "a common error takes the arguments of its format (UT_CommonArgs)");
        if constexpr (takes)
            addConverted(Code, severity,
                         static_cast<typename UT_CommonArgs<Code>::Type *>(nullptr),
                         std::forward<A>(args)...);
    }
    template <class... P, class... A>
    void addConverted(UT_CommonError code, UT_Error::Severity severity, void (*)(P...),
                      A &&...args)
    {
        addCommonChecked(code, severity, P{std::forward<A>(args)}...);
    }
    // The arguments are those of the code's format, checked above.
    void addCommonChecked(int code, int severity, ...);
    void add(const char *type, int code, int severity, va_list args);

    ReportCallback myReport = nullptr;
    std::deque<UT_ErrorList *> myStack;
};

#endif
