/*
 * Checks that errors go to the list on top of a stack kept per thread. A typical test gets the
 * calling thread's manager, pushes a list, adds errors through the manager, pops, and then reads
 * the list, which remains the test's own object. Two tests run threads to show that stacks are not
 * shared and that they end with their thread. The last part compares, at compile time and at run
 * time, the arguments that common error names take with what their formats read.
 */
#include "UT_ErrorMgr.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "OS_Barrier.h"
#include "OS_Thread.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <unistd.h>

namespace {

std::string
messages(const UT_ErrorList &list)
{
    UT_CharString s;
    list.getMessages(s);
    return s.buffer() ? s.buffer() : "";
}

class ErrorMgrTest : public ::testing::Test
{
protected:
    void SetUp() override { UT_ErrorMgr::start(); }
    void TearDown() override { UT_ErrorMgr::stop(); }
};

TEST_F(ErrorMgrTest, NoListDropsErrors)
{
    UT_ErrorMgr *mgr = UT_ErrorMgr::get();
    EXPECT_EQ(mgr, UT_ErrorMgr::get());
    mgr->addWarning("Common", 5, "dropped");
    mgr->addCommonFatal<UT_COMMON_OUT_OF_MEMORY>();
    errno = ENOENT;
    mgr->addSystemError("%s", "x");
    // With no list pushed there is nowhere to keep an error: the three adds above are dropped, and
    // the queries answer null, 0 and an empty text.
    EXPECT_EQ(mgr->getErrorList(), nullptr);
    EXPECT_EQ(mgr->getSeverity(), 0);
    mgr->popErrorList();   // popping an empty stack does nothing
    UT_CharString s;
    mgr->getMessages(s);
    EXPECT_TRUE(s.isEmpty());
}

TEST_F(ErrorMgrTest, PushedListsNest)
{
    UT_ErrorMgr *mgr = UT_ErrorMgr::get();
    // The manager holds the addresses of these lists, so they have to outlive their time on the
    // stack; both are popped before the scope ends.
    UT_ErrorList a, b;
    mgr->pushErrorList(&a);
    mgr->addCommonWarning<UT_COMMON_TEXT>("in a");
    mgr->pushErrorList(&b);
    mgr->addCommonAbort<UT_COMMON_CREATE_DIRECTORY_FAILED>("/tmp/x", "Permission denied");
    EXPECT_EQ(mgr->getSeverity(), UT_Error::ABORT);
    mgr->popErrorList();
    EXPECT_EQ(mgr->getErrorList(), &a);
    // Severity is that of the top list alone. The abort went to b, so with b popped the answer
    // falls back to the warning in a.
    EXPECT_EQ(mgr->getSeverity(), UT_Error::WARNING);
    mgr->popErrorList();

    ASSERT_EQ(b.getNumErrors(), 1);
    const UT_Error *e = b.getError(0);
    EXPECT_EQ(e->getSeverity(), UT_Error::ABORT);
    EXPECT_EQ(e->getCode(), 8);
    EXPECT_STREQ(e->getType().buffer(), "Common");
    EXPECT_EQ(messages(b), "Could not create directory '/tmp/x' because: 'Permission denied'");
    EXPECT_EQ(messages(a), "in a");
}

TEST_F(ErrorMgrTest, SystemErrorTakesErrno)
{
    UT_ErrorMgr *mgr = UT_ErrorMgr::get();
    UT_ErrorList list;
    mgr->pushErrorList(&list);
    FILE *f = std::fopen("/nonexistent-dir/file.tif", "r");
    ASSERT_EQ(f, nullptr);
    // addSystemError reads errno, so nothing that could set it may come between the failing open
    // and that call. The asserts only compare values.
    ASSERT_EQ(errno, ENOENT);
    mgr->addSystemError("%s", "/nonexistent-dir/file.tif");
    // The list is both the source and the top of the stack. Its one error becomes two; a copy loop
    // that followed the growing count would not end.
    mgr->addErrors(list);   // copies of its own errors
    mgr->popErrorList();
    ASSERT_EQ(list.getNumErrors(), 2);
    const UT_Error *e = list.getError(0);
    EXPECT_STREQ(e->getType().buffer(), "System");
    EXPECT_EQ(e->getCode(), ENOENT);
    EXPECT_EQ(e->getSeverity(), UT_Error::ABORT);
    EXPECT_EQ(messages(list), std::string(std::strerror(ENOENT)) + " (/nonexistent-dir/file.tif)\n" +
                                  std::strerror(ENOENT) + " (/nonexistent-dir/file.tif)");
}

TEST_F(ErrorMgrTest, ReportPrintsOrCallsHook)
{
    UT_ErrorMgr *mgr = UT_ErrorMgr::get();
    UT_ErrorList list;
    mgr->pushErrorList(&list);
    mgr->addCommonMessage<UT_COMMON_TEXT>("a");
    mgr->addCommonMessage<UT_COMMON_TEXT>("b");
    testing::internal::CaptureStdout();
    mgr->reportErrors();
    // Printing ends each message with a newline, while getMessages puts newlines only between
    // messages.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "a\nb\n");

    // A lambda can use static variables without capturing them. They outlive one run of the test,
    // so calls is reset before use.
    static int calls;
    static UT_ErrorList *seen;
    calls = 0;
    mgr->setReportCallback([](UT_ErrorList &l) { ++calls; seen = &l; });
    testing::internal::CaptureStdout();
    mgr->reportErrors();
    // A hook replaces the printing, and it is given the pushed list itself, not a copy.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, &list);
    mgr->setReportCallback(nullptr);
    mgr->popErrorList();
}

// Each thread sees only the errors of its own lists.
struct ThreadWork
{
    int id;
    OS_Barrier *together = nullptr;
    UT_ErrorMgr *mgr = nullptr;
    UT_ErrorList list;
    // Starts as a non-null marker that is not followed, so finding null later proves that the
    // thread stored its answer.
    UT_ErrorList *seenAtStart = reinterpret_cast<UT_ErrorList *>(1);
};

// Adds 200 warnings to its own list while the other thread does the same. The first wait holds
// both back until both managers exist and both lists are pushed; the second keeps the lists pushed
// until both have finished adding. Errors that strayed to the other stack would show in the counts
// or the texts.
void
threadBody(void *arg)
{
    ThreadWork *w = static_cast<ThreadWork *>(arg);
    UT_ErrorMgr *mgr = UT_ErrorMgr::get();
    w->mgr = mgr;
    w->seenAtStart = mgr->getErrorList();
    mgr->pushErrorList(&w->list);
    w->together->wait();   // both threads have a list pushed
    for (int i = 0; i < 200; ++i)
        mgr->addCommonWarning<UT_COMMON_TEXT>(w->id == 0 ? "zero" : "one");
    w->together->wait();
    mgr->popErrorList();
}

TEST_F(ErrorMgrTest, ListsSeenOnlyByTheirOwnThread)
{
    UT_ErrorList mine;
    UT_ErrorMgr::get()->pushErrorList(&mine);
    // Two is the number of workers; the main thread does not wait on the barrier.
    OS_Barrier together(2);
    ThreadWork w0, w1;
    w0.id = 0;
    w1.id = 1;
    w0.together = w1.together = &together;
    OS_Thread t0(threadBody, &w0), t1(threadBody, &w1);
    t0.join();
    t1.join();
    UT_ErrorMgr::get()->popErrorList();

    EXPECT_EQ(mine.getNumErrors(), 0);
    EXPECT_EQ(w0.seenAtStart, nullptr);
    EXPECT_EQ(w1.seenAtStart, nullptr);
    // Only addresses are compared, as the threads have ended. Both managers were alive at the
    // first wait, together with the main thread's, so none of the three could have taken over
    // another's address.
    EXPECT_NE(w0.mgr, w1.mgr);
    EXPECT_NE(w0.mgr, UT_ErrorMgr::get());
    EXPECT_NE(w1.mgr, UT_ErrorMgr::get());
    for (ThreadWork *w : {&w0, &w1})
    {
        ASSERT_EQ(w->list.getNumErrors(), 200);
        for (int i = 0; i < 200; ++i)
        {
            UT_CharString s;
            w->list.getError(i)->getMessage(s);
            EXPECT_STREQ(s.buffer(), w->id == 0 ? "zero" : "one");
        }
    }
}

// A thread that ends with a list still pushed leaves nothing to the next
// thread, even when the system hands that thread the same handle.
void
leaveListPushed(void *arg)
{
    UT_ErrorMgr::get()->pushErrorList(static_cast<UT_ErrorList *>(arg));
}

void
lookAtStack(void *arg)
{
    *static_cast<UT_ErrorList **>(arg) = UT_ErrorMgr::get()->getErrorList();
}

TEST_F(ErrorMgrTest, ManagerEndsWithItsThread)
{
    UT_ErrorList left;
    OS_Thread first(leaveListPushed, &left);
    first.join();
    // Starts at &left, so a null seen below can only have been written by the second thread.
    UT_ErrorList *seen = &left;
    OS_Thread second(lookAtStack, &seen);
    second.join();
    EXPECT_EQ(seen, nullptr);
    // The ended thread's manager forgot the list without deleting it.
    left.addError(new UT_Error);
    EXPECT_EQ(left.getNumErrors(), 1);
}

TEST_F(ErrorMgrTest, StopGivesFreshManagers)
{
    UT_ErrorList list;
    UT_ErrorMgr::get()->pushErrorList(&list);
    UT_ErrorMgr::stop();
    // get works between stop and start and gives a manager with an empty stack, so the list pushed
    // above needs no pop. The common formats come back with the start that follows.
    EXPECT_EQ(UT_ErrorMgr::get()->getErrorList(), nullptr);
    UT_ErrorMgr::start();
    EXPECT_STREQ(UT_ErrorMgr::getErrorFormat("Common", 0), "Out of memory");
}

// What each common format is given does not compile when it is not what the
// format reads: a missing or extra argument, a signed count for %zu, a
// number for %s, a string object through the variable arguments.
static_assert(UT_CommonTakes<UT_COMMON_OUT_OF_MEMORY_BYTES, unsigned>::value, "widened");
static_assert(UT_CommonTakes<UT_COMMON_EXPECTING, const char (&)[4], char *&, int>::value, "");
// An int is refused although it would convert: -1 would turn into the largest size_t. An unsigned
// has no negative values and is merely widened.
static_assert(!UT_CommonTakes<UT_COMMON_OUT_OF_MEMORY_BYTES, int>::value, "signed");
static_assert(!UT_CommonTakes<UT_COMMON_OUT_OF_MEMORY_BYTES>::value, "missing");
static_assert(!UT_CommonTakes<UT_COMMON_OUT_OF_MEMORY, size_t>::value, "extra");
static_assert(!UT_CommonTakes<UT_COMMON_TEXT, std::string>::value, "object");
static_assert(!UT_CommonTakes<UT_COMMON_TEXT, int>::value, "number");
static_assert(!UT_CommonTakes<UT_COMMON_OPEN_FILE_FAILED, const char *>::value, "missing");
static_assert(!UT_CommonTakes<UT_COMMON_EXPECTING, const char *, const char *, size_t>::value,
              "narrowed");

// Declared without a body, so an argument type that has no specialization below fails to link
// instead of comparing wrongly.
template <class T>
std::string conversionOf();
template <>
std::string conversionOf<size_t>()
{
    return "%zu";
}
template <>
std::string conversionOf<int>()
{
    return "%d";
}
template <>
std::string conversionOf<const char *>()
{
    return "%s";
}

// The pointer serves to deduce P from a function type and is not called, so null will do. The
// comma fold runs from left to right and keeps the order of the arguments; no arguments give an
// empty text.
template <class... P>
std::string conversionsOf(void (*)(P...))
{
    std::string out;
    ((out += conversionOf<P>()), ...);
    return out;
}

// The conversions of a format in order ("%zu%s"); "%%" is none.
std::string
conversionsIn(const char *format)
{
    std::string out;
    for (const char *c = format; *c; ++c)
    {
        if (*c != '%')
            continue;
        // Steps over the second percent sign as well, or "%%d" would be taken for the conversion
        // "%d".
        if (c[1] == '%')
        {
            ++c;
            continue;
        }
        out += '%';
        // Copies flags, width and length up to the conversion letter: "%zu" adds 'z' and stops at
        // 'u'. A width is kept too, so "%5d" would not match the plain "%d" of conversionOf<int>.
        while (*++c && !strchr("diouxXeEfFgGaAcspn", *c))
            out += *c;
        // A format that ends inside a conversion leaves c on the terminator; without the break the
        // loop's ++c would step past it.
        if (!*c)
            break;
        out += *c;
    }
    return out;
}

// The index is a template parameter because it selects the argument types at compile time, while
// the format for it is looked up at run time. For index 1 both sides come to "%zu".
template <size_t I>
void
expectConversionsOf()
{
    const char *format = UT_ErrorMgr::getErrorFormat("Common", int(I));
    using Args = typename UT_CommonArgs<UT_CommonError(I)>::Type;
    EXPECT_EQ(conversionsOf(static_cast<Args *>(nullptr)), conversionsIn(format))
        << "common error " << I << ": " << format;
}

template <size_t... I>
void
expectConversions(std::index_sequence<I...>)
{
    (expectConversionsOf<I>(), ...);
}

// Each name's format reads exactly the arguments its name is given, so a
// format moved, added or edited apart from its arguments fails here.
TEST_F(ErrorMgrTest, CommonFormatsReadTheArgumentsTheirNamesTake)
{
    expectConversions(std::make_index_sequence<UT_NUM_COMMON_ERRORS>());
    // The first index past the names has to be past the table too, which catches a format appended
    // without a name.
    EXPECT_STREQ(UT_ErrorMgr::getErrorFormat("Common", UT_NUM_COMMON_ERRORS), "BAD ERROR INDEX");
}

// A count is widened to the size_t its format reads before it goes through
// the variable arguments: an unsigned (as the image run gave it) and a
// count past 32 bits are written whole.
TEST_F(ErrorMgrTest, OutOfMemoryCountsAreWrittenWhole)
{
    UT_ErrorMgr *mgr = UT_ErrorMgr::get();
    UT_ErrorList list;
    mgr->pushErrorList(&list);
    mgr->addCommonAbort<UT_COMMON_OUT_OF_MEMORY_BYTES>(4096u);
    // Cut to 32 bits, this count would be written as 1705032704.
    mgr->addCommonAbort<UT_COMMON_OUT_OF_MEMORY_BYTES>(size_t(6000000000ull));
    mgr->addCommonWarning<UT_COMMON_EXPECTING>("'}'", "a.vonk", 12);
    mgr->popErrorList();
    EXPECT_EQ(messages(list), "Out of memory trying to allocate 4096 bytes\n"
                              "Out of memory trying to allocate 6000000000 bytes\n"
                              "Expecting '}' in file a.vonk at line 12");
    ASSERT_EQ(list.getNumErrors(), 3);
    EXPECT_EQ(list.getError(0)->getCode(), 1);
    EXPECT_EQ(list.getError(2)->getSeverity(), UT_Error::WARNING);
}

} // namespace
