#include "MSG_Handlers.h"
#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"
#include "UT_CharString.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Two families: "shape" (codes 0 to 4; code 1 carries a number) and
// "other", whose codes overlap those of "shape".
class ShapeMsg : public MSG_Message
{
public:
    explicit ShapeMsg(int code);
    const char *getTypeName() const override { return "shape"; }
};

class ShapeNumber : public ShapeMsg
{
public:
    explicit ShapeNumber(int code, int n = 0) : ShapeMsg(code), myNumber(n) {}
    int myNumber;
};

// A class derived from the one a row names.
class ShapeNumberMore : public ShapeNumber
{
public:
    using ShapeNumber::ShapeNumber;
};

class OtherMsg : public MSG_Message
{
public:
    explicit OtherMsg(int code);
    const char *getTypeName() const override { return "other"; }
};

// A message of no family with a table.
class PlainMsg : public MSG_Message
{
public:
    const char *getTypeName() const override { return "plain"; }
};

const MSG_SubTypeTable::Entry theShapes[] = {
    {"grow", 0, nullptr}, {"number", 1, nullptr}, {"tint", 2, nullptr},
    {"shade", 3, nullptr}, {"fade", 4, nullptr},  {"unknown", 5, nullptr},
};
const MSG_SubTypeTable theShapeTable("shape", "Shape", 5, theShapes);
const MSG_SubTypeTable::Entry theOthers[] = {{"grow", 0, nullptr}, {"unknown", 1, nullptr}};
const MSG_SubTypeTable theOtherTable("other", "Other", 1, theOthers);

ShapeMsg::ShapeMsg(int code)
{
    setSubType(theShapeTable, code);
}

OtherMsg::OtherMsg(int code)
{
    setSubType(theOtherTable, code);
}

// A reply carrying a text.
class Reply : public PlainMsg
{
public:
    explicit Reply(std::string t) : text(std::move(t)) {}
    std::string text;
};

// The base of the owner: what reaches it is logged.
class Base
{
public:
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        log += "base(" + std::string(msg ? msg->getTypeName() : "null") + ") ";
        return nullptr;
    }
    std::string log;
};

class Owner : public Base
{
public:
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        return theHandlers.handle(*this, msg, [&] { return Base::handleMessage(msg); });
    }

    static const MSG_Handlers<Owner> theHandlers;
    bool fallbackAnswers = false;

private:
    void onGrow(const ShapeMsg &) { log += "grow "; }
    MSG_Message *onNumber(const ShapeNumber &m) const
    {
        return new Reply("number " + std::to_string(m.myNumber));
    }
    // Keeps nothing but changes the message it is given.
    MSG_Message *onColour(ShapeMsg *m)
    {
        log += "colour" + std::to_string(m->getSubType()) + " ";
        m->setSender(MSG_Address(7));
        return nullptr;
    }
    void onFade(const ShapeMsg &) { log += "fade "; }
    // Handles only what it sent itself.
    bool onOwnGrow(const OtherMsg &m)
    {
        log += "own ";
        return m.getSender() == MSG_Address(9);
    }
    MSG_Message *fallback(MSG_Message *msg)
    {
        log += std::string("fallback(") + msg->getTypeName() + ") ";
        return fallbackAnswers ? new Reply("fallback") : nullptr;
    }
};

const MSG_Handlers<Owner> Owner::theHandlers = {
    {
        MSG_Handlers<Owner>::on<&Owner::onGrow>(theShapeTable, 0),
        MSG_Handlers<Owner>::on<&Owner::onNumber>(theShapeTable, 1),
        MSG_Handlers<Owner>::on<&Owner::onColour>(theShapeTable, 2, 3),
        MSG_Handlers<Owner>::onThenBase<&Owner::onFade>(theShapeTable, 4),
        MSG_Handlers<Owner>::on<&Owner::onOwnGrow>(theOtherTable, 0),
    },
    &Owner::fallback,
};

// An owner without fallback, whose first row shadows a later one.
class Plain
{
public:
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        return theHandlers.handle(*this, msg, [&]() -> MSG_Message * {
            log += "next ";
            return nullptr;
        });
    }
    static const MSG_Handlers<Plain> theHandlers;
    std::string log;

private:
    void first(const ShapeMsg &) { log += "first "; }
    void second(const ShapeMsg &) { log += "second "; }
};

const MSG_Handlers<Plain> Plain::theHandlers = {
    MSG_Handlers<Plain>::on<&Plain::first>(theShapeTable, 0, 4),
    MSG_Handlers<Plain>::on<&Plain::second>(theShapeTable, 2),
};

// A row that goes on, taking a class the message may not be of.
class Wide
{
public:
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        return theHandlers.handle(*this, msg, [&]() -> MSG_Message * {
            log += "next ";
            return nullptr;
        });
    }
    static const MSG_Handlers<Wide> theHandlers;
    std::string log;

private:
    void number(const ShapeNumber &) { log += "number "; }
};

const MSG_Handlers<Wide> Wide::theHandlers = {
    MSG_Handlers<Wide>::onThenBase<&Wide::number>(theShapeTable, 1),
};

std::string
replyText(MSG_Message *reply)
{
    std::unique_ptr<MSG_Message> owned(reply);
    auto *r = dynamic_cast<Reply *>(reply);
    return reply ? (r ? r->text : "?") : "";
}

} // namespace

TEST(Handlers, RowsFallbackAndBase)
{
    struct Case
    {
        std::function<MSG_Message *()> make;
        bool fallbackAnswers;
        std::string log;
        std::string reply;
    };
    const Case cases[] = {
        // A row that stops: neither fallback nor base.
        {[] { return new ShapeMsg(0); }, false, "grow ", ""},
        // A const member taking a subclass, with its reply.
        {[] { return new ShapeNumber(1, 42); }, false, "", "number 42"},
        // A class derived from the row's is the row's.
        {[] { return new ShapeNumberMore(1, 5); }, false, "", "number 5"},
        // A range of codes.
        {[] { return new ShapeMsg(2); }, false, "colour2 ", ""},
        {[] { return new ShapeMsg(3); }, false, "colour3 ", ""},
        // A row that goes on: fallback and base see it too.
        {[] { return new ShapeMsg(4); }, false, "fade fallback(shape) base(shape) ", ""},
        // Codes and families no row holds.
        {[] { return new ShapeMsg(5); }, false, "fallback(shape) base(shape) ", ""},
        {[] { return new OtherMsg(1); }, false, "fallback(other) base(other) ", ""},
        // A member that tells whether it handled the message.
        {[] { return new OtherMsg(0); }, false, "own fallback(other) base(other) ", ""},
        {[] {
             auto *m = new OtherMsg(0);
             m->setSender(MSG_Address(9));
             return m;
         },
         false, "own ", ""},
        {[] { return new PlainMsg; }, false, "fallback(plain) base(plain) ", ""},
        // A fallback's reply is the answer.
        {[] { return new PlainMsg; }, true, "fallback(plain) ", "fallback"},
        {[] { return new ShapeMsg(4); }, true, "fade fallback(shape) ", "fallback"},
    };
    for (const Case &c : cases)
    {
        Owner owner;
        owner.fallbackAnswers = c.fallbackAnswers;
        std::unique_ptr<MSG_Message> msg(c.make());
        SCOPED_TRACE(std::string(msg->getTypeName()) + " " + std::to_string(msg->getSubType()));
        EXPECT_EQ(replyText(owner.handleMessage(msg.get())), c.reply);
        EXPECT_EQ(owner.log, c.log);
    }

    // A pointer member may change the message.
    Owner owner;
    ShapeMsg tint(2);
    owner.handleMessage(&tint);
    EXPECT_EQ(tint.getSender(), MSG_Address(7));

    // Null goes to the base alone.
    EXPECT_EQ(owner.handleMessage(nullptr), nullptr);
    EXPECT_EQ(owner.log, "colour2 base(null) ");

    // Without a fallback, unhandled goes straight on; the first row that
    // holds the code wins.
    Plain plain;
    ShapeMsg shade(2), other(5);
    plain.handleMessage(&shade);
    plain.handleMessage(&other);
    EXPECT_EQ(plain.log, "first next ");
}

TEST(Handlers, CopiesKeepTheFamily)
{
    ShapeNumber a(1, 3);
    ShapeNumber b(a);
    EXPECT_EQ(b.getSubTypeTable(), &theShapeTable);
    EXPECT_EQ(b.getSubType(), 1);
    ShapeNumber c(0);
    c = ShapeNumber(3);
    EXPECT_EQ(c.getSubType(), 3);
    EXPECT_EQ(PlainMsg().getSubTypeTable(), nullptr);
}

TEST(Handlers, RowsAreListed)
{
    const MSG_Handlers<void> &table = Owner::theHandlers;
    EXPECT_EQ(table.getOwnerName(), "(anonymous namespace)::Owner");
    ASSERT_EQ(table.getNumRows(), 5);
    EXPECT_TRUE(table.hasFallback());
    EXPECT_FALSE(Plain::theHandlers.hasFallback());
    const MSG_Handlers<void>::Row &number = table.getRow(1);
    EXPECT_EQ(number.family, &theShapeTable);
    EXPECT_EQ(number.first, 1);
    EXPECT_EQ(number.last, 1);
    EXPECT_FALSE(number.thenBase);
    EXPECT_EQ(MSG_Handlers<void>::getClassName(number), "(anonymous namespace)::ShapeNumber");
    EXPECT_EQ(table.getRow(2).last, 3);
    EXPECT_TRUE(table.getRow(3).thenBase);
    EXPECT_FALSE(table.getRow(3).decides);
    EXPECT_TRUE(table.getRow(4).decides);
    EXPECT_EQ(table.findRow(&theShapeTable, 3), &table.getRow(2));
    EXPECT_EQ(table.findRow(&theOtherTable, 0), &table.getRow(4));
    EXPECT_EQ(table.findRow(&theOtherTable, 1), nullptr);
    EXPECT_EQ(table.findRow(nullptr, 0), nullptr);
    EXPECT_TRUE(number.accepts(ShapeNumberMore(1)));
    EXPECT_FALSE(number.accepts(ShapeMsg(1)));
    const auto &all = MSG_Handlers<void>::getAll();
    EXPECT_NE(std::find(all.begin(), all.end(), &table), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), &Plain::theHandlers), all.end());
}

// A message whose class is not its row's: a fault of the code that built it.
TEST(Handlers, WrongClassForTheCode)
{
    Owner owner;
    ShapeMsg number(1);
#ifdef NDEBUG
    // Not handled, and nothing else sees it; past a row that goes on, the
    // rest sees it. Each row prints the fault the first time only.
    const std::string ownerReport =
        "Message of family \"shape\" keyword \"number\" is a (anonymous namespace)::ShapeMsg, "
        "its handler takes a (anonymous namespace)::ShapeNumber (table of "
        "(anonymous namespace)::Owner)\n";
    testing::internal::CaptureStdout();
    EXPECT_EQ(owner.handleMessage(&number), nullptr);
    EXPECT_EQ(owner.handleMessage(&number), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), ownerReport);
    EXPECT_EQ(owner.log, "");
    EXPECT_EQ(Wide::theHandlers.getNumRows(), 1);
    Wide wide;
    testing::internal::CaptureStdout();
    EXPECT_EQ(wide.handleMessage(&number), nullptr);
    EXPECT_EQ(wide.handleMessage(&number), nullptr);
    std::string wideReport = testing::internal::GetCapturedStdout();
    EXPECT_EQ(wide.log, "next next ");
    EXPECT_EQ(std::count(wideReport.begin(), wideReport.end(), '\n'), 1) << wideReport;
    EXPECT_NE(wideReport.find("(table of (anonymous namespace)::Wide)"), std::string::npos)
        << wideReport;
    // The message of the row's class still goes to the member.
    ShapeNumber right(1, 4);
    testing::internal::CaptureStdout();
    EXPECT_EQ(replyText(owner.handleMessage(&right)), "number 4");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
#else
    EXPECT_DEATH((dup2(2, 1), owner.handleMessage(&number)),
                 "family \"shape\" keyword \"number\" is a \\(anonymous namespace\\)::ShapeMsg, "
                 "its handler takes a \\(anonymous namespace\\)::ShapeNumber");
#endif
}

namespace {

// Rows on a table of names the message carries, not on its own family: the
// "other" table's codes here stand for a second word of a shape message.
class NameOwner
{
public:
    bool byName(ShapeMsg &msg, int code, MSG_Message *&reply)
    {
        return theNames.handleAs(*this, &msg, theOtherTable, code, reply);
    }
    static const MSG_Handlers<NameOwner> theNames;
    std::string log;
    bool takesUnknown = false;

private:
    MSG_Message *onGrow(const ShapeMsg &m)
    {
        log += "grow" + std::to_string(m.getSubType()) + " ";
        return new Reply("grown");
    }
    bool onUnknown(const ShapeMsg &)
    {
        log += "unknown ";
        return takesUnknown;
    }
};

const MSG_Handlers<NameOwner> NameOwner::theNames = {
    MSG_Handlers<NameOwner>::on<&NameOwner::onGrow>(theOtherTable, 0),
    MSG_Handlers<NameOwner>::on<&NameOwner::onUnknown>(theOtherTable, 1),
};

} // namespace

TEST(MSGHandlers, RowsOfANameTableRunForTheCodeGivenNotTheMessagesOwn)
{
    struct
    {
        int code;
        bool takesUnknown;
        bool handled;
        const char *log;
        const char *reply;
    } cases[] = {
        // The message's own code is 3 (shade): the name's code picks the row.
        {0, false, true, "grow3 ", "grown"},
        {1, true, true, "unknown ", nullptr},
        // A member that decides can leave the name to the caller.
        {1, false, false, "unknown ", nullptr},
        // No row holds the code.
        {7, false, false, "", nullptr},
        {-1, false, false, "", nullptr},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.code);
        NameOwner owner;
        owner.takesUnknown = c.takesUnknown;
        ShapeMsg msg(3);
        Reply stale("stale");
        MSG_Message *reply = &stale;
        EXPECT_EQ(owner.byName(msg, c.code, reply), c.handled);
        EXPECT_EQ(owner.log, c.log);
        ASSERT_NE(reply, &stale) << "the reply is always set";
        std::unique_ptr<MSG_Message> owned(reply);
        if (c.reply)
        {
            auto *text = dynamic_cast<Reply *>(owned.get());
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text, c.reply);
        }
        else
            EXPECT_EQ(owned, nullptr);
    }
}

namespace {

// A class that ends both families: "other" whole, "shape" past its grow
// row, each of those given to a member that keeps only what it sent.
class Ender
{
public:
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        return theHandlers.handle(*this, msg, [&]() -> MSG_Message * {
            log += "next ";
            return nullptr;
        });
    }
    static const MSG_Handlers<Ender> theHandlers;
    std::string log;

private:
    void onGrow(const ShapeMsg &) { log += "grow "; }
    bool onOwnShape(const ShapeMsg &m)
    {
        log += "own" + std::to_string(m.getSubType()) + " ";
        return m.getSender() == MSG_Address(9);
    }
};

const MSG_Handlers<Ender> Ender::theHandlers = {
    MSG_Handlers<Ender>::on<&Ender::onGrow>(theShapeTable, 0),
    MSG_Handlers<Ender>::endsHere(theShapeTable, 3),
    MSG_Handlers<Ender>::endsHere<&Ender::onOwnShape>(theShapeTable),
    MSG_Handlers<Ender>::endsHere(theOtherTable),
};

} // namespace

// A row that ends a family holds every code the rows before it leave, one
// the family's table does not name yet too; without a member the message
// stops there, whatever its class; with one it is the member's.
TEST(Handlers, ARowThatEndsTheFamilyTakesWhatTheRowsBeforeLeave)
{
    struct Case
    {
        std::function<MSG_Message *()> make;
        std::string log;
    };
    const Case cases[] = {
        {[] { return new ShapeMsg(0); }, "grow "},
        {[] { return new ShapeMsg(3); }, ""},
        {[] { return new ShapeNumber(1); }, "own1 next "},
        {[] {
             auto *m = new ShapeMsg(4);
             m->setSender(MSG_Address(9));
             return m;
         },
         "own4 "},
        {[] { return new ShapeMsg(40); }, "own40 next "},
        {[] { return new OtherMsg(0); }, ""},
        {[] { return new OtherMsg(7); }, ""},
        {[] { return new PlainMsg; }, "next "},
    };
    for (const Case &c : cases)
    {
        Ender ender;
        std::unique_ptr<MSG_Message> msg(c.make());
        SCOPED_TRACE(std::string(msg->getTypeName()) + " " + std::to_string(msg->getSubType()));
        EXPECT_EQ(ender.handleMessage(msg.get()), nullptr);
        EXPECT_EQ(ender.log, c.log);
    }

    using Table = MSG_Handlers<void>;
    const Table &table = Ender::theHandlers;
    ASSERT_EQ(table.getNumRows(), 4);
    EXPECT_FALSE(table.getRow(0).ends);
    EXPECT_FALSE(table.getRow(1).ends);
    EXPECT_TRUE(table.getRow(2).ends);
    EXPECT_TRUE(table.getRow(2).decides);
    EXPECT_TRUE(table.getRow(3).ends);
    EXPECT_TRUE(Table::runsMember(table.getRow(2)));
    EXPECT_FALSE(Table::runsMember(table.getRow(1)));
    EXPECT_FALSE(Table::runsMember(table.getRow(3)));
    EXPECT_EQ(Table::getCodes(table.getRow(1)), std::vector<int>({3}));
    EXPECT_EQ(Table::getCodes(table.getRow(2)), std::vector<int>({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Table::getCodes(Owner::theHandlers.getRow(2)), std::vector<int>({2, 3}));
    EXPECT_EQ(table.findRow(&theShapeTable, 2), &table.getRow(2));
    EXPECT_EQ(table.findRow(&theShapeTable, 3), &table.getRow(1));
}
