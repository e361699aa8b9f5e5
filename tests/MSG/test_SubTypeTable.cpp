/*
 * Runs a sub type table over a small message family. The first word picks the entry, the entry's
 * function makes the message, and the message parses the words itself; a failure at any stage must
 * give no message and leave none alive. Errors are caught in a list pushed on the error manager,
 * so each case can compare both the written text and the exact report. The word writer and reader
 * are then tried on their own.
 */
#include "MSG_SubTypeTable.h"
#include "MSG_TestSupport.h"
#include "MSG_WordReader.h"
#include "MSG_WordWriter.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_Frame.h"
#include "UT_Value.h"

#include <string>
#include <vector>

namespace {

// A family of two sub types: "flag <bool> <frame>" and "hidden", which no
// text makes; "broken" makes a message that refuses every text.
class Family : public MSG_Message
{
public:
    explicit Family(int code) : myCode(code) { ++theLive; }
    ~Family() override { --theLive; }
    const char *getTypeName() const override { return "family"; }
    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;

    int myCode;
    bool myOn = false;
    UT_Frame myFrame;
    static int theLive;
};
int Family::theLive = 0;

MSG_Message *
makeFamily(int code)
{
    return new Family(code);
}

// An entry without a function cannot be made from text, but its name can still be looked up by
// code, as findName(1) shows.
const MSG_SubTypeTable::Entry theEntries[] = {
    {"flag", 0, makeFamily},
    {"hidden", 1, nullptr},
    {"broken", 2, makeFamily},
    {"unknown", 3, nullptr},
};
const MSG_SubTypeTable theTable("family", "Family Message", 3, theEntries);

void
Family::saveToString(UT_CharString &out) const
{
    theTable.appendName(myCode, out);
    MSG_WordWriter(out).boolean(myOn).frame(myFrame);
}

bool
Family::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in(words, "family", theTable.getName(myCode));
    // Word 0 is the sub type name, so arguments start at 1 and the 3 counts the name too: "flag
    // on" fails with two words. The chain stops at the first failure, so one error is reported at
    // most. Code 2 fails before anything is read and so adds no error.
    return myCode != 2 && in.needExactly(3) && in.readBool(1, myOn, "on", "a boolean")
        && in.readFrame(2, myFrame, "frame", "a frame");
}

std::string
create(std::vector<const char *> words, std::string &errors)
{
    UT_ErrorList list;
    UT_ErrorMgr::get()->pushErrorList(&list);
    MSG_Message *msg = theTable.createFromWords(words);
    // The list is a local, so it has to come off the manager before this function returns.
    UT_ErrorMgr::get()->popErrorList();
    UT_CharString text;
    list.getMessages(text);
    errors = text.buffer() ? text.buffer() : "";
    // The text is copied out before the message is deleted. A failed creation gives the same empty
    // string that the cases expect.
    std::string written = msg ? TESTmessageText(msg) : "";
    delete msg;
    return written;
}

class SubTypeTable : public MSG_Fixture
{
};

} // namespace

TEST_F(SubTypeTable, CreatesReportsAndWrites)
{
    struct Case
    {
        std::vector<const char *> words;
        const char *written;
        const char *errors;
    } cases[] = {
        {{"flag", "on", "2"}, "family flag true 2.00000000", ""},
        {{}, "", "family message: Missing sub type"},
        {{"Flag"}, "", "family message: Unknown sub type Flag"},
        {{"hidden"}, "", "family message: Unknown sub type hidden"},
        {{"unknown"}, "", "family message: Unknown sub type unknown"},
        {{"broken", "x"}, "", ""},
        {{"flag", "on"}, "", "family message: flag needs 3 arguments"},
        {{"flag", "maybe", "2"}, "",
         "family message: flag argument on cannot parse 'maybe' into a boolean"},
        {{"flag", nullptr, "2"}, "",
         "family message: flag argument on cannot parse '' into a boolean"},
    };
    for (const Case &c : cases)
    {
        std::string errors;
        EXPECT_EQ(create(c.words, errors), c.written);
        EXPECT_EQ(errors, c.errors);
    }
    EXPECT_EQ(Family::theLive, 0);

    EXPECT_STREQ(theTable.findName(1), "hidden");
    EXPECT_EQ(theTable.findName(9), nullptr);
    // For an unknown code getName gives an empty string where findName gives null.
    EXPECT_STREQ(theTable.getName(9), "");
    EXPECT_EQ(theTable.findEntry(nullptr), nullptr);
}

TEST_F(SubTypeTable, WriterAndMissingArguments)
{
    UT_CharString out("x");
    MSG_WordWriter(out)
        .word("a")
        .braced("b c")
        .raw("!")
        .uint(4294967295u)
        .integer(-3)
        .real(0.5f)
        .bracedValue(UT_Value(2.5f), true)
        .value(UT_Value(7), false);
    // The "!" follows the brace directly because raw puts no space in front, unlike the other
    // calls.
    EXPECT_STREQ(out.buffer(), "x a {b c}! 4294967295 -3 0.5 {float 2.5} 7");

    std::vector<const char *> words = {"opt"};
    MSG_WordReader in(words, "family", nullptr);
    UT_ErrorList list;
    UT_ErrorMgr::get()->pushErrorList(&list);
    in.reportMissing("number", "size");
    unsigned n = 9;
    // There is no word 1, so it reads as empty text and fails to parse, and n keeps its 9.
    EXPECT_FALSE(in.readUInt(1, n, "count", "a number"));
    UT_ErrorMgr::get()->popErrorList();
    EXPECT_EQ(n, 9u);
    UT_CharString text;
    list.getMessages(text);
    EXPECT_STREQ(text.buffer(), "family message:  missing argument number for size\n"
                                "family message:  argument count cannot parse '' into a number");
}
