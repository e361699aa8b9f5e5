/*
 * Checks how an error is built, formatted, saved as text and read back, first for a single
 * UT_Error and then for a UT_ErrorList. makeError hands variable arguments to the constructor,
 * message fetches the finished text, and Words cuts saved text into the word lists that
 * fromStrings takes. The format tables are held by UT_ErrorMgr: the fixture's start fills the
 * common one before a test and stop drops the tables after it, so messages are built between those
 * two calls.
 */
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_String.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The buffer of a string can be null, and building a std::string from null is undefined, so null
// becomes an empty text.
std::string
str(const UT_CharString &s)
{
    return s.buffer() ? s.buffer() : "";
}

// Passes the arguments after sev on as a va_list. They are read with the types their format names
// and nothing converts them on the way, so a count for %zu has to arrive as a size_t.
UT_Error
makeError(const char *type, int code, int sev, ...)
{
    // The last named parameter is an int: va_start on an enum is undefined.
    va_list args;
    va_start(args, sev);
    // The constructor has to take what it needs from args here, since the list is no longer usable
    // after va_end.
    UT_Error e(type, code, UT_Error::Severity(sev), args);
    va_end(args);
    return e;
}

std::string
message(const UT_Error &e)
{
    UT_CharString s;
    e.getMessage(s);
    return str(s);
}

// Splits a text with the brace-grouping splitter, as readers do.
struct Words
{
    explicit Words(const std::string &text) : buf(text.begin(), text.end())
    {
        // The splitter gets a bare char pointer and needs the terminator. It is added before the
        // split because a later push_back could move the buffer away from the words, which point
        // into it.
        buf.push_back('\0');
        UTsplitWords(buf.data(), words);
    }
    std::vector<char> buf;
    std::vector<char *> words;
};

class ErrorTest : public ::testing::Test
{
protected:
    void SetUp() override { UT_ErrorMgr::start(); }
    void TearDown() override { UT_ErrorMgr::stop(); }
};

TEST_F(ErrorTest, SystemMessages)
{
    std::string sys = std::strerror(ENOENT);
    // The code is an errno value and supplies the text; the argument follows in parentheses. An
    // empty or null argument drops the parentheses and the blank before them.
    EXPECT_EQ(message(makeError("System", ENOENT, UT_Error::ABORT, "x.tif")), sys + " (x.tif)");
    EXPECT_EQ(message(makeError("System", ENOENT, UT_Error::ABORT, "")), sys);
    EXPECT_EQ(message(makeError("System", ENOENT, UT_Error::ABORT, (const char *)nullptr)), sys);
}

TEST_F(ErrorTest, CommonTableFormats)
{
    struct Case { int code; const char *a, *b; const char *expect; };
    const Case cases[] = {
        {0, nullptr, nullptr, "Out of memory"},
        {2, "}", nullptr, "Unable to load. Invalid token: '}'"},
        {5, "Couldn't build image processing list", nullptr,
         "Couldn't build image processing list"},
        {8, "/tmp/x", "Permission denied",
         "Could not create directory '/tmp/x' because: 'Permission denied'"},
        {11, "/a b", "No space", "Could not create file '/a b' because: 'No space'"},
        {12, "project", nullptr, "Could not rename project file"},
        {14, "--foo", nullptr, "No such option '--foo'"},
        {15, "--f", nullptr, "Option '--f' matches more than one option"},
        {16, "-v", nullptr, "Option '-v' cannot have an argument"},
        {17, "-o", nullptr, "Option '-o' needs an argument"},
    };
    // Both strings go to each format here, whatever it reads. Surplus variable arguments are
    // ignored, as with code 12, whose text has no place for "project".
    for (const Case &c : cases)
        EXPECT_EQ(message(makeError("Common", c.code, UT_Error::ABORT, c.a, c.b)), c.expect);
    // Codes 1 and 4 are outside the table of cases because they read a size_t and an int, which
    // the two-string call cannot give.
    EXPECT_EQ(message(makeError("Common", 1, UT_Error::ABORT, size_t(4096))),
              "Out of memory trying to allocate 4096 bytes");
    EXPECT_EQ(message(makeError("Common", 4, UT_Error::ABORT, "'}'", "a.vonk", 12)),
              "Expecting '}' in file a.vonk at line 12");

    EXPECT_STREQ(UT_ErrorMgr::getErrorFormat("Common", 17), "Option '%s' needs an argument");
    // 17 is the last common index, so 18 and -1 test both sides of the range.
    EXPECT_STREQ(UT_ErrorMgr::getErrorFormat("Common", 18), "BAD ERROR INDEX");
    EXPECT_STREQ(UT_ErrorMgr::getErrorFormat("Common", -1), "BAD ERROR INDEX");
    EXPECT_STREQ(UT_ErrorMgr::getErrorFormat("XYZ", 0), "UNKNOWN ERROR TYPE");
    EXPECT_EQ(message(makeError("XYZ", 0, UT_Error::ABORT)), "UNKNOWN ERROR TYPE");
    EXPECT_EQ(message(makeError("Common", 99, UT_Error::ABORT)), "BAD ERROR INDEX");
}

TEST_F(ErrorTest, LongMessagesAreNotCut)
{
    std::string longText(10000, 'q');
    EXPECT_EQ(message(makeError("Common", 5, UT_Error::ABORT, longText.c_str())), longText);
}

TEST_F(ErrorTest, RegisteredTablesAndNullEntries)
{
    static const char *const first[] = {"first %d", nullptr};
    static const char *const second[] = {"second %d"};
    // The count is passed along because a table may hold null entries: index 1 is in range but has
    // no format, so the message names the type and code instead.
    UT_ErrorMgr::registerErrorTable("TST", first, 2);
    EXPECT_EQ(message(makeError("TST", 0, UT_Error::WARNING, 7)), "first 7");
    EXPECT_EQ(message(makeError("TST", 1, UT_Error::WARNING)), "TST: unknown error: 1");
    // Registering a type again replaces its table. The new one has a single entry, so index 1,
    // null before, is now out of range.
    UT_ErrorMgr::registerErrorTable("TST", second, 1);
    EXPECT_EQ(message(makeError("TST", 0, UT_Error::WARNING, 7)), "second 7");
    EXPECT_STREQ(UT_ErrorMgr::getErrorFormat("TST", 1), "BAD ERROR INDEX");

    // stop forgets the registered and the common tables alike. TearDown calls it once more, so a
    // second stop has to be accepted.
    UT_ErrorMgr::stop();
    EXPECT_STREQ(UT_ErrorMgr::getErrorFormat("TST", 0), "UNKNOWN ERROR TYPE");
    EXPECT_STREQ(UT_ErrorMgr::getErrorFormat("Common", 0), "UNKNOWN ERROR TYPE");
}

TEST_F(ErrorTest, SaveAndReadBack)
{
    UT_Error e = makeError("Common", 5, UT_Error::ABORT, "Couldn't build image processing list");
    UT_CharString saved;
    e.save(saved);
    EXPECT_EQ(str(saved), "{Common} {abort} {5} {Couldn't build image processing list}");

    Words w(str(saved));
    UT_Error back;
    ASSERT_TRUE(back.fromStrings(w.words));
    EXPECT_TRUE(back == e);
    EXPECT_EQ(back.getSeverity(), UT_Error::ABORT);

    // Bad word counts change nothing; a bad word leaves the earlier fields.
    UT_Error keep = e;
    // The temporary Words lives until the end of the full expression, so its words stay valid
    // during the call. Three and five words are refused before a field is stored.
    EXPECT_FALSE(keep.fromStrings(Words("{a} {abort} {1}").words));
    EXPECT_FALSE(keep.fromStrings(Words("{a} {abort} {1} {m} {n}").words));
    EXPECT_TRUE(keep == e);
    // Fields are stored from left to right: "PI" is taken before "Abort" fails on its capital
    // letter, so the type changes although the call returns false.
    EXPECT_FALSE(keep.fromStrings(Words("{PI} {Abort} {1} {m}").words));
    EXPECT_EQ(str(keep.getType()), "PI");
    EXPECT_FALSE(keep.fromStrings(Words("{PI} {abort} {-1} {m}").words));
    EXPECT_FALSE(keep.fromStrings(Words("{PI} {abort} {1x} {m}").words));

    EXPECT_STREQ(UT_Error::getSeverityName(4), "fatal");
    EXPECT_STREQ(UT_Error::getSeverityLabel(4), "Fatal Error");
    EXPECT_EQ(UT_Error::getSeverityName(5), nullptr);
    EXPECT_EQ(UT_Error::getSeverityLabel(-1), nullptr);
}

TEST_F(ErrorTest, ListSeverityOnlyRises)
{
    UT_ErrorList list;
    list.addError(new UT_Error(makeError("Common", 5, UT_Error::WARNING, "a")));
    list.addError(new UT_Error(makeError("Common", 5, UT_Error::MESSAGE, "b")));
    EXPECT_EQ(list.getSeverity(), UT_Error::WARNING);
    UT_CharString msgs;
    list.getMessages(msgs);
    EXPECT_EQ(str(msgs), "a\nb");

    UT_ErrorList copy(list);
    EXPECT_EQ(copy.getNumErrors(), 2);
    EXPECT_EQ(copy.getSeverity(), UT_Error::WARNING);
    // The source is the list being grown, so append has to stop at the two errors present at the
    // start.
    copy.append(copy);
    EXPECT_EQ(copy.getNumErrors(), 4);

    list.clear();
    EXPECT_EQ(list.getSeverity(), 0);
    // Assignment takes over the source's severity even when it is lower, here from WARNING down to
    // 0.
    copy = list;
    EXPECT_EQ(copy.getSeverity(), 0);
    EXPECT_EQ(copy.getNumErrors(), 0);
}

TEST_F(ErrorTest, ListTextRoundTrip)
{
    UT_ErrorList list;
    list.addError(new UT_Error(makeError("Common", 8, UT_Error::ABORT, "/tmp/x y", "Permission denied")));
    list.addError(new UT_Error(makeError("System", ENOENT, UT_Error::WARNING, "x.tif")));
    list.addError(new UT_Error(makeError("Common", 5, UT_Error::MESSAGE, "with 'quotes' and \"more\"")));
    UT_CharString saved;
    list.save(saved);
    std::string text = str(saved);
    // An outer pair of braces surrounds each error, so one split gives one word per error and
    // keeps its four fields together for the next split.
    EXPECT_EQ(text.substr(0, 22), "{{Common} {abort} {8} ");

    Words items(text);
    ASSERT_EQ(items.words.size(), 3u);
    UT_ErrorList back;
    ASSERT_TRUE(back.fromStrings(items.words));
    ASSERT_EQ(back.getNumErrors(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(*back.getError(i) == *list.getError(i)) << i;
        EXPECT_EQ(back.getError(i)->getSeverity(), list.getError(i)->getSeverity());
    }
    EXPECT_EQ(back.getSeverity(), UT_Error::ABORT);

    UT_ErrorList empty;
    UT_CharString none;
    empty.save(none);
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(ErrorTest, ListReadStopsAtFirstBadError)
{
    Words items("{{A} {message} {1} {one}}{{B} {warning} {x} {two}}{{C} {fatal} {3} {three}}");
    ASSERT_EQ(items.words.size(), 3u);
    std::vector<char *> withNull = items.words;
    withNull.insert(withNull.begin(), nullptr);
    UT_ErrorList list;
    // The null word is skipped, A is read, and B fails at its code "x". B stays in the list with
    // the type and severity read before that, which gives two errors and WARNING. C is not
    // reached, or the severity would be fatal.
    EXPECT_FALSE(list.fromStrings(withNull));
    ASSERT_EQ(list.getNumErrors(), 2);
    EXPECT_EQ(str(list.getError(1)->getType()), "B");
    EXPECT_EQ(list.getSeverity(), UT_Error::WARNING);
}

} // namespace
