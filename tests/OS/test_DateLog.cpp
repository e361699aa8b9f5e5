/*
 * Checks dates and the log by comparing them with exact or shaped texts. Expected seconds come
 * from utcMidnight, while texts that depend on the clock are matched by shape through fits. The
 * log tests catch standard output, in the same process with captureStdout or in a forked child
 * with runInChild, and hand it to expectLogLines, which splits each line into a time stamp of
 * known shape and an exact rest. OS_Log is one shared object reached through get(), so each start
 * is paired with a stop before the next.
 */
#include "OS_Date.h"
#include "OS_Log.h"
#include "OSTestUtil.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <cctype>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Takes the month as 1 to 12 and the full year, while struct tm counts months from 0 and years
// from 1900: 1, 5, 2002 becomes day 1, month 4, year 102. timegm reads the fields as UTC, so the
// result does not depend on TZ.
int64_t utcMidnight(int day, int month, int year)
{
    // Zeroing the struct also sets hours, minutes and seconds, which is what makes the result
    // midnight.
    struct tm t = {};
    t.tm_mday = day;
    t.tm_mon = month - 1;
    t.tm_year = year - 1900;
    return int64_t(timegm(&t));
}

// Checks a text against a shape: '#' a digit, 'U' an upper-case letter,
// 'l' a lower-case letter, '_' a blank or a digit, '*' a run of letters,
// anything else itself.
bool fits(const std::string &text, const std::string &shape)
{
    // The shape drives the loop and t is the next unread character of the text.
    size_t t = 0;
    for (char c : shape)
    {
        if (c == '*')
        {
            // The run takes as many letters as it can and never gives one back, so a shape must
            // not put a letter right after '*'. With "* _#, ####" the text "May  1, 2002" gives
            // "May" to '*', the second blank to '_' and the 1 to '#'.
            size_t start = t;
            while (t < text.size() && isalpha((unsigned char)text[t]))
                ++t;
            if (t == start)
                return false;
            continue;
        }
        if (t >= text.size())
            return false;
        // The casts below matter because the ctype functions are undefined for negative char
        // values.
        char x = text[t++];
        bool ok = c == '#' ? isdigit((unsigned char)x) != 0
                : c == 'U' ? isupper((unsigned char)x) != 0
                : c == 'l' ? islower((unsigned char)x) != 0
                : c == '_' ? (x == ' ' || isdigit((unsigned char)x))
                : x == c;
        if (!ok)
            return false;
    }
    // Left-over text is a mismatch too: "123" does not fit "##".
    return t == text.size();
}

// The lines of a text, each checked against the time-stamp shape followed
// by the exact rest.
void expectLogLines(const std::string &text, const std::vector<std::string> &rests)
{
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);)
        lines.push_back(line);
    // A failed ASSERT leaves this function but not its caller; it keeps the loop below from
    // indexing past the shorter vector.
    ASSERT_EQ(lines.size(), rests.size()) << text;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const std::string &l = lines[i];
        // The sample stamp is used for its length alone, 24 characters, the same as the shape in
        // the next check.
        const size_t stamp = strlen("02:15:07 PM 01-May-2002 ");
        EXPECT_TRUE(l.size() >= stamp && fits(l.substr(0, stamp), "##:##:## UM ##-Ull-#### ")) << l;
        // A line shorter than the stamp is compared whole, since substr with a start past the end
        // would throw.
        EXPECT_EQ(l.size() >= stamp ? l.substr(stamp) : l, rests[i]);
    }
}

TEST(Date, ParseTable)
{
    // Seconds of -2 mark a text that must be refused. Real results here are whole days, multiples
    // of 86400, so they cannot be mistaken for it.
    struct Case { const char *text; int64_t seconds; const char *message; };
    const Case cases[] = {
        {"01-May-2002", utcMidnight(1, 5, 2002), ""},
        {"01-05-2002", utcMidnight(1, 5, 2002), ""},
        {"7-Jan-2003", utcMidnight(7, 1, 2003), ""},
        {"15-12-1999", utcMidnight(15, 12, 1999), ""},
        {"01-Foo-2002", -2, "Couldn't parse '01-Foo-2002' into a date - month was indeterminant\n"},
        {"01-may-2002", -2, "Couldn't parse '01-may-2002' into a date - month was indeterminant\n"},
        {"01-13-2002", -2, "Couldn't parse '01-13-2002' into a date - month was indeterminant\n"},
        {"May 2002", -2, "Couldn't parse 'May 2002' into a date\n"},
        {"", -2, "Couldn't parse '' into a date\n"},
    };
    for (const Case &c : cases)
    {
        OS_Date d;
        // Preset so that a refused parse can be seen to leave the date unchanged.
        d.setSeconds(-2);
        bool ok = false;
        // parse prints its complaint to standard output, so its result has to leave the capture
        // through ok.
        std::string out = captureStdout([&] { ok = d.parse(c.text); });
        EXPECT_EQ(ok, c.seconds != -2) << c.text;
        EXPECT_EQ(d.getSeconds(), c.seconds) << c.text;
        EXPECT_EQ(out, c.message) << c.text;
    }
    OS_Date d;
    EXPECT_EQ(d.getSeconds(), OS_Date::NO_DATE);
    EXPECT_FALSE(d.parse(nullptr));
}

TEST(Date, FormatPackedAndRoundTrip)
{
    // The prefix must survive, which shows that format appends to the string.
    UT_CharString s("x:");
    OS_Date d;
    d.setSeconds(0);
    EXPECT_TRUE(d.format(s));
    EXPECT_STREQ(s.buffer(), "x:01-Jan-1970");

    d.setSeconds(utcMidnight(1, 5, 2002));
    // Day, month and year less 1900 take one byte each from the top, and the lowest byte is zero:
    // 1, 5 and 102 give 0x01056600.
    EXPECT_EQ(d.getPacked(), (1u << 24) | (5u << 16) | (102u << 8));

    // Text -> date -> text and packed -> date -> packed give back the same,
    // also past the 32-bit limit of 2038.
    for (const char *text : {"01-May-2002", "29-Feb-2000", "31-Dec-1969", "19-Jan-2038",
                             "20-Jan-2038", "01-Jan-2100"})
    {
        OS_Date a;
        ASSERT_TRUE(a.parse(text)) << text;
        s = "";
        a.format(s);
        EXPECT_STREQ(s.buffer(), text);
        OS_Date b;
        b.setFromPacked(a.getPacked());
        EXPECT_EQ(b.getSeconds(), a.getSeconds()) << text;
    }
    OS_Date late;
    ASSERT_TRUE(late.parse("01-Jan-2100"));
    // Beyond 2147483647, the largest signed 32-bit value, so a narrower type on the way would show
    // here.
    EXPECT_EQ(late.getSeconds(), int64_t(4102444800));

    // The field constructor takes local time.
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the changed TZ before local time is worked out.
    tzset();
    // The month counts from 0 here, so 4 is May, unlike in utcMidnight, which gets 5 for the same
    // day.
    OS_Date local(2, 4, 2002, 13, 5, 7, false);
    EXPECT_EQ(local.getSeconds(), utcMidnight(2, 5, 2002) + 13 * 3600 + 5 * 60 + 7);
    unsetenv("TZ");
    tzset();
}

TEST(Date, NowTexts)
{
    // Unlike OS_Date::format, these functions replace the text: an "old" left in front would fail
    // the first '#' of the shape.
    UT_CharString s("old");
    ASSERT_TRUE(OSgetDateStamp(s, true));
    EXPECT_TRUE(fits(s.buffer(), "############.##")) << s.buffer();
    ASSERT_TRUE(OSgetDateStamp(s, false));
    EXPECT_TRUE(fits(s.buffer(), "############")) << s.buffer();
    ASSERT_TRUE(OSgetTimeString(s, false, true));
    EXPECT_TRUE(fits(s.buffer(), "##:##:## UM ##-Ull-####")) << s.buffer();
    ASSERT_TRUE(OSgetTimeString(s, false, false));
    EXPECT_TRUE(fits(s.buffer(), "##:## UM ##-Ull-####")) << s.buffer();
    ASSERT_TRUE(OSgetTimeString(s, true, true));
    EXPECT_TRUE(fits(s.buffer(), "##:##:## UM * * _#, ####")) << s.buffer();
    ASSERT_TRUE(OSgetTimeString(s, true, false));
    EXPECT_TRUE(fits(s.buffer(), "##:## UM * * _#, ####")) << s.buffer();
    ASSERT_TRUE(OSgetDateString(s));
    EXPECT_TRUE(fits(s.buffer(), "* _#, ####")) << s.buffer();
}

std::string readFile(const std::string &path)
{
    // A file that cannot be opened gives an empty text, so the caller's checks fail instead of
    // this function.
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(Log, FileEchoAndDebug)
{
    char tmpl[] = "/tmp/vonk_oslog_XXXXXX";
    std::string dir = mkdtemp(tmpl);
    std::string path = dir + "/render.log";
    {
        // The log file exists beforehand with one line, to show that start appends and does not
        // truncate.
        std::ofstream old(path);
        old << "earlier line\n";
    }
    // An ASSERT failing in the lambda returns from the lambda alone, so captureStdout still puts
    // standard output back.
    std::string out = captureStdout([&] {
        ASSERT_TRUE(OS_Log::start("render", dir.c_str(), true));
        OS_Log *log = OS_Log::get();
        ASSERT_NE(log, nullptr);
        EXPECT_FALSE(log->usesSystemLog());
        log->write(OS_LOG_WARNING, "text of the message");
        log->write(OS_LOG_DEBUG, "hidden");
        log->setDebug(true);
        // The "%s" must come out as it stands, which shows that the message is not used as a
        // format.
        log->write(OS_LOG_DEBUG, "shown %s");
        log->write(7, "odd");
        log->write(OS_LOG_ERROR, "bad");
        log->write(OS_LOG_NOTICE, "note");
        OS_Log::stop();
    });
    EXPECT_EQ(OS_Log::get(), nullptr);
    // Five texts for six writes, as "hidden" came before setDebug(true). Labels are padded to nine
    // characters, and the unlisted level 7 becomes UNKNOWN.
    const std::vector<std::string> rests = {"WARNING: text of the message", "DEBUG:   shown %s",
                                            "UNKNOWN: odd", "ERROR:   bad", "NOTICE:  note"};
    std::string file = readFile(path);
    ASSERT_EQ(file.rfind("earlier line\n", 0), 0u) << file;
    expectLogLines(file.substr(strlen("earlier line\n")), rests);
    // The echo is the same text, line by line.
    expectLogLines(out, rests);
    unlink(path.c_str());
    rmdir(dir.c_str());
}

TEST(Log, UnopenableFileAndNoDirectory)
{
    // Run as a normal user so that the system log is not chosen.
    std::string out;
    // The child can give up its user id for good without touching the test process. It makes no
    // test assertions, since failures recorded there would not reach the parent; exit code 3 and
    // the output carry the result.
    int status = runInChild([] {
        if (geteuid() == 0 && setuid(65534) != 0)
            _exit(3);
        OS_Log::start("nolog", "/no/such/dir", true);
        OS_Log::get()->write(OS_LOG_NOTICE, "still echoed");
        OS_Log::stop();
        OS_Log::start("quiet", nullptr, false);
        OS_Log::get()->write(OS_LOG_ERROR, "dropped");
        OS_Log::stop();
        OS_Log::start("loud", "", true);
        OS_Log::get()->write(OS_LOG_ERROR, "echo only");
        OS_Log::stop();
    }, out);
    // Comes before WEXITSTATUS, which has a meaning just for a normal exit; the -1 runInChild
    // gives when it has no pipe fails here as well.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const std::string failed = "Couldn't open file '/no/such/dir/nolog.log': " +
                               std::string(strerror(ENOENT)) + "\n";
    // The complaint about the file carries no time stamp, so it is checked and cut off before the
    // rest goes to expectLogLines.
    ASSERT_EQ(out.rfind(failed, 0), 0u) << out;
    expectLogLines(out.substr(failed.size()), {"NOTICE:  still echoed", "ERROR:   echo only"});
}

} // namespace
