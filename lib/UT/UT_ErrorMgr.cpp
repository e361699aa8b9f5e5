/*
 * Routes errors to the list on top of the calling thread's stack and turns a category and code
 * into a format. The adding methods fetch that list, build a UT_Error, whose constructor comes
 * back to getErrorFormat() for the text, and hand it over. Stacks belong to one thread and need no
 * lock; the format tables are shared and guarded by a mutex. start() must run before common errors
 * get their proper text, and again after stop(), which empties the tables.
 */
#include "UT_ErrorMgr.h"

#include "OS_AutoLock.h"
#include "OS_Mutex.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <map>

namespace {

// The common formats, each beside its name; the table registered is made
// from it in the order of the names, whatever the order here.
struct CommonFormat
{
    UT_CommonError code;
    const char *format;
};

constexpr CommonFormat theCommonByName[] = {
    {UT_COMMON_OUT_OF_MEMORY, "Out of memory"},
    {UT_COMMON_OUT_OF_MEMORY_BYTES, "Out of memory trying to allocate %zu bytes"},
    {UT_COMMON_INVALID_TOKEN, "Unable to load. Invalid token: '%s'"},
    {UT_COMMON_MISSING_TOKEN, "Missing token: '%s'"},
    {UT_COMMON_EXPECTING, "Expecting %s in file %s at line %d"},
    {UT_COMMON_TEXT, "%s"},
    {UT_COMMON_EXECUTE_FAILED, "Could not execute command: '%s'"},
    {UT_COMMON_DSO_FAILED, "Could not open DSO because: '%s'"},
    {UT_COMMON_CREATE_DIRECTORY_FAILED, "Could not create directory '%s' because: '%s'"},
    {UT_COMMON_OPEN_DIRECTORY_FAILED, "Could not open directory '%s' because: '%s'"},
    {UT_COMMON_OPEN_FILE_FAILED, "Could not open file '%s' because: '%s'"},
    {UT_COMMON_CREATE_FILE_FAILED, "Could not create file '%s' because: '%s'"},
    {UT_COMMON_RENAME_FAILED, "Could not rename %s file"},
    {UT_COMMON_NO_SUCH_FILE, "No such file exists: '%s'"},
    {UT_COMMON_NO_SUCH_OPTION, "No such option '%s'"},
    {UT_COMMON_AMBIGUOUS_OPTION, "Option '%s' matches more than one option"},
    {UT_COMMON_OPTION_TAKES_NO_ARGUMENT, "Option '%s' cannot have an argument"},
    {UT_COMMON_OPTION_NEEDS_ARGUMENT, "Option '%s' needs an argument"},
};
constexpr int theNumCommonFormats = int(sizeof theCommonByName / sizeof theCommonByName[0]);
// Compares counts only: 18 entries for 18 codes. A code listed twice would still pass here and is
// caught by the second assertion.
static_assert(theNumCommonFormats == UT_NUM_COMMON_ERRORS, "every common error has a format");

struct CommonFormats
{
    const char *formats[UT_NUM_COMMON_ERRORS] = {};
};

// Runs at compile time and places each format at the index of its code, so reordering the list
// above cannot shift a message to another code.
constexpr CommonFormats
byCode()
{
    CommonFormats out;
    for (const CommonFormat &f : theCommonByName)
        out.formats[f.code] = f.format;
    return out;
}

constexpr bool
everyCodeHasOne(const CommonFormats &formats)
{
    for (const char *f : formats.formats)
        if (!f)
            return false;
    return true;
}

constexpr CommonFormats theCommonFormats = byCode();
// With as many entries as codes, a code listed twice must leave another slot null, so finding no
// null proves that each code occurs exactly once.
static_assert(everyCodeHasOne(theCommonFormats), "no common error is named twice");

struct NameLess
{
    bool operator()(const UT_CharString &a, const UT_CharString &b) const
    {
        return a.compare(b) < 0;
    }
};

struct Table
{
    const char *const *formats = nullptr;
    int count = 0;
};

typedef std::map<UT_CharString, Table, NameLess> TableMap;

// The process-wide state, made on first use so that it is ready for any
// static initialiser that reports an error.
OS_Mutex &
theLock()
{
    static OS_Mutex lock;
    return lock;
}

TableMap &
theTables()
{
    static TableMap tables;
    return tables;
}

// Raised by stop(): a thread whose manager is older gets a fresh one.
std::atomic<uint64_t> theGeneration{0};

// The calling thread's manager; deleted when the thread ends.
struct ManagerSlot
{
    UT_ErrorMgr *manager = nullptr;
    uint64_t generation = 0;
    ~ManagerSlot()
    {
        delete manager;
        manager = nullptr;
    }
};

// Each thread sees its own slot, so the manager pointer and its generation are used without a
// lock.
thread_local ManagerSlot theSlot;

} // namespace

UT_ErrorMgr::UT_ErrorMgr() = default;

// The lists on the stack belong to the code that pushed them (usually
// locals of that code), so they are forgotten here, never deleted.
UT_ErrorMgr::~UT_ErrorMgr() = default;

bool
UT_ErrorMgr::start()
{
    // The registered array has static storage, which meets the rule that a table outlives its
    // registration.
    registerErrorTable("Common", theCommonFormats.formats, theNumCommonFormats);
    return true;
}

void
UT_ErrorMgr::stop()
{
    {
        OS_AutoLock lock(theLock());
        theTables().clear();
    }
    // Other threads' slots cannot be reached from here. Raising the number makes each of them
    // replace its manager on its next get(), so a manager pointer must not be kept across stop().
    theGeneration.fetch_add(1, std::memory_order_acq_rel);
    delete theSlot.manager;
    // Must be null after the delete, since get() and the slot's destructor both act on this
    // pointer. The slot's old generation does no harm: get() sets it with the new manager.
    theSlot.manager = nullptr;
}

UT_ErrorMgr *
UT_ErrorMgr::get()
{
    ManagerSlot &slot = theSlot;
    uint64_t generation = theGeneration.load(std::memory_order_acquire);
    // A manager from before the last stop() is discarded with its stack, so lists pushed on it no
    // longer receive errors; the lists themselves are untouched.
    if (slot.manager && slot.generation != generation)
    {
        delete slot.manager;
        slot.manager = nullptr;
    }
    if (!slot.manager)
    {
        slot.manager = new UT_ErrorMgr;
        slot.generation = generation;
    }
    return slot.manager;
}

void
UT_ErrorMgr::registerErrorTable(const char *name, const char *const *formats, int count)
{
    UT_CharString key(name);
    OS_AutoLock lock(theLock());
    // Indexing creates the entry when the name is new and finds it otherwise, so registering a
    // name again replaces its table.
    Table &t = theTables()[key];
    t.formats = formats;
    t.count = count;
}

const char *
UT_ErrorMgr::getErrorFormat(const char *name, int code)
{
    UT_CharString key(name);
    OS_AutoLock lock(theLock());
    TableMap::const_iterator it = theTables().find(key);
    if (it == theTables().end())
        return "UNKNOWN ERROR TYPE";
    // The unsigned comparison rejects negative codes too: -1 becomes 4294967295, beyond any count.
    // A negative count is treated as 0, so every code is then out of range.
    if (unsigned(code) >= unsigned(it->second.count < 0 ? 0 : it->second.count))
        return "BAD ERROR INDEX";
    // The pointer is used after the lock is released, which is one more reason why the array must
    // stay alive and unchanged.
    return it->second.formats[code];
}

void
UT_ErrorMgr::pushErrorList(UT_ErrorList *list)
{
    myStack.push_back(list);
}

void
UT_ErrorMgr::popErrorList()
{
    if (!myStack.empty())
        myStack.pop_back();
}

UT_ErrorList *
UT_ErrorMgr::getErrorList() const
{
    return myStack.empty() ? nullptr : myStack.back();
}

int
UT_ErrorMgr::getSeverity() const
{
    UT_ErrorList *list = getErrorList();
    // NONE can mean that no list is pushed or that the current one holds no errors.
    return list ? list->getSeverity() : UT_Error::NONE;
}

void
UT_ErrorMgr::add(const char *type, int code, int severity, va_list args)
{
    // Without a list nothing is built, so a dropped error costs no formatting. The tables' lock
    // must not be held here, because the UT_Error constructor takes it to find the format.
    UT_ErrorList *list = getErrorList();
    if (list)
        list->addError(new UT_Error(type, code, UT_Error::Severity(severity), args));
}

// Each use defines a pair: NAME takes variable arguments and NAMEV an existing va_list, both with
// the same fixed severity.
#define UT_ERRORMGR_ADD(NAME, SEVERITY)                                      \
    void UT_ErrorMgr::NAME(const char *type, int code, ...)                  \
    {                                                                        \
        va_list args;                                                        \
        va_start(args, code);                                                \
        add(type, code, SEVERITY, args);                                     \
        va_end(args);                                                        \
    }                                                                        \
    void UT_ErrorMgr::NAME##V(const char *type, int code, va_list args)      \
    {                                                                        \
        add(type, code, SEVERITY, args);                                     \
    }

UT_ERRORMGR_ADD(addMessage, UT_Error::MESSAGE)
UT_ERRORMGR_ADD(addWarning, UT_Error::WARNING)
UT_ERRORMGR_ADD(addAbort, UT_Error::ABORT)
UT_ERRORMGR_ADD(addFatal, UT_Error::FATAL)

void
UT_ErrorMgr::addCommonChecked(int code, int severity, ...)
{
    va_list args;
    // va_start needs the last named parameter, and one whose type default promotion leaves alone;
    // that is why severity is an int here rather than a narrower type.
    va_start(args, severity);
    add("Common", code, severity, args);
    va_end(args);
}

void
UT_ErrorMgr::addSystemError(const char *format, ...)
{
    // Read before anything else, as later calls, the allocation among them, may change errno.
    int code = errno;
    va_list args;
    va_start(args, format);
    UT_ErrorList *list = getErrorList();
    if (list)
        list->addError(new UT_Error("System", code, UT_Error::ABORT, format, args));
    va_end(args);
}

void
UT_ErrorMgr::addSystemErrorV(const char *format, va_list args)
{
    // Saved first for the same reason as in addSystemError().
    int code = errno;
    UT_ErrorList *list = getErrorList();
    if (list)
        list->addError(new UT_Error("System", code, UT_Error::ABORT, format, args));
}

void
UT_ErrorMgr::addErrors(const UT_ErrorList &other)
{
    UT_ErrorList *list = getErrorList();
    if (list)
        list->append(other);
}

void
UT_ErrorMgr::getMessages(UT_CharString &out) const
{
    UT_ErrorList *list = getErrorList();
    if (list)
        list->getMessages(out);
}

void
UT_ErrorMgr::reportErrors()
{
    UT_ErrorList *list = getErrorList();
    if (!list)
        return;
    // The hook replaces printing altogether and gets the list itself, not a copy, so it may change
    // it.
    if (myReport)
    {
        myReport(*list);
        return;
    }
    UT_CharString text;
    list->getMessages(text);
    // The list is not cleared, so a second call prints the same messages again. An empty list
    // prints just a newline.
    OSprintf("%s\n", text.buffer() ? text.buffer() : "");
}
