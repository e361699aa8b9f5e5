#include "MSG_Family.h"
#include "MSG_MessageFactory.h"
#include "MSG_TestSupport.h"
#include "UT_CharString.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// "bell ring" and "bell toll <count>": a family whose one argument is read
// by the subclass that carries it.
class Bell : public MSG_Family<Bell>
{
public:
    static const MSG_SubTypeTable theTable;
    enum { RING = 0, TOLL = 1, UNKNOWN = 2 };
    explicit Bell(int code) { setSubType(theTable, code); }
};

class BellToll : public Bell
{
public:
    explicit BellToll(int code) : Bell(code) {}
    void saveToString(UT_CharString &out) const override
    {
        Bell::saveToString(out);
        out.append(" ");
        out.append(std::to_string(myCount).c_str());
    }
    bool loadFromString(const MSG_WordList &words) override
    {
        if (words.size() != 2)
            return false;
        myCount = std::stoi(words[1]);
        return true;
    }
    int myCount = 0;
};

template <class T>
MSG_Message *
make(int code)
{
    return new T(code);
}

const MSG_SubTypeTable::Entry theBells[] = {
    {"ring", Bell::RING, make<Bell>},
    {"toll", Bell::TOLL, make<BellToll>},
};

// A family whose creator makes nothing from text: its own hides the base's.
class Quiet : public MSG_Family<Quiet>
{
public:
    static const MSG_SubTypeTable theTable;
    explicit Quiet(int code) { setSubType(theTable, code); }
    static MSG_Message *create(const MSG_WordList &) { return nullptr; }
};

const MSG_SubTypeTable::Entry theQuiet[] = {{"hush", 0, make<Quiet>}};

} // namespace

const MSG_SubTypeTable Bell::theTable("bell", "Bell", Bell::UNKNOWN, theBells);
const MSG_SubTypeTable Quiet::theTable("quiet", "Quiet", 1, theQuiet);

namespace {

// The text form of a message: its type word and what it writes.
std::string
textOf(const MSG_Message &msg)
{
    UT_CharString out;
    msg.saveToString(out);
    return std::string(msg.getTypeName()) + " " + out.buffer();
}

} // namespace

using Family = MSG_Fixture;

// The type word is the table's, the table is the family's for the handler
// tables, and text makes the class of each code, which writes its text back.
TEST_F(Family, TextAndTable)
{
    EXPECT_EQ(&Bell::getTable(), &Bell::theTable);
    EXPECT_EQ(&BellToll::getTable(), &Bell::theTable);
    ASSERT_TRUE(Bell::registerType());
    EXPECT_TRUE(MSG_MessageFactory::hasType("bell"));
    const struct
    {
        const char *text;
        int code;
    } cases[] = {{"bell ring", Bell::RING}, {"bell toll 3", Bell::TOLL}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.text);
        std::unique_ptr<MSG_Message> msg(MSG_MessageFactory::createMessage(c.text));
        ASSERT_NE(msg, nullptr);
        EXPECT_EQ(msg->getSubTypeTable(), &Bell::theTable);
        EXPECT_EQ(msg->getSubType(), c.code);
        EXPECT_EQ(textOf(*msg), c.text);
    }
    // The keyword alone makes a message of a code without arguments.
    std::unique_ptr<MSG_Message> extra(MSG_MessageFactory::createMessage("bell ring twice"));
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(textOf(*extra), "bell ring");
    // A subclass that reads arguments refuses a text without them.
    EXPECT_EQ(MSG_MessageFactory::createMessage("bell toll"), nullptr);
    EXPECT_EQ(MSG_MessageFactory::createMessage("bell peal"), nullptr);

    Bell::unregisterType();
    EXPECT_FALSE(MSG_MessageFactory::hasType("bell"));
    EXPECT_EQ(MSG_MessageFactory::createMessage("bell ring"), nullptr);
}

// A message without a code cannot be written: the report names the
// family's own source, where its table is.
TEST_F(Family, CodeWithoutKeywordIsReportedAtTheFamily)
{
    EXPECT_DEATH((dup2(2, 1), textOf(Bell(Bell::UNKNOWN))),
                 "test_Family, line [0-9]+ should not have been reached");
}

// The factory gets the family's own creator where it has one.
TEST_F(Family, OwnCreatorIsRegistered)
{
    ASSERT_TRUE(Quiet::registerType());
    EXPECT_TRUE(MSG_MessageFactory::hasType("quiet"));
    EXPECT_EQ(MSG_MessageFactory::createMessage("quiet hush"), nullptr);
    Quiet::unregisterType();
}

// Without a factory, taking a family out does nothing.
TEST(FamilyWithoutFactory, UnregisterDoesNothing)
{
    ASSERT_EQ(MSG_MessageFactory::get(), nullptr);
    EXPECT_FALSE(Bell::registerType());
    Bell::unregisterType();
}
