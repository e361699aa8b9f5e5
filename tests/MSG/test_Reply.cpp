/*
 * Checks that MSG_Reply::as hands back an owned reply only when its object is of the class asked
 * for or of one derived from it. A live count kept by the constructors and destructors shows that
 * a refused reply was deleted.
 */
#include "MSG_Message.h"
#include "MSG_Reply.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Counts the replies alive, so that a refused reply is seen deleted.
int theAlive = 0;

class Answer : public MSG_Message
{
public:
    Answer() { ++theAlive; }
    ~Answer() override { --theAlive; }
    const char *getTypeName() const override { return "answer"; }
    int value = 4;
};

class LongAnswer : public Answer
{
};

class Other : public MSG_Message
{
public:
    Other() { ++theAlive; }
    ~Other() override { --theAlive; }
    const char *getTypeName() const override { return "other"; }
};

} // namespace

TEST(MSGReply, AReplyComesBackAsItsClassOrIsDeleted)
{
    {
        std::unique_ptr<Answer> answer = MSG_Reply::as<Answer>(new Answer);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->value, 4);
        auto derived = MSG_Reply::as<Answer>(new LongAnswer);
        EXPECT_NE(derived, nullptr) << "a class derived from the one asked for";
        EXPECT_EQ(theAlive, 2);
    }
    EXPECT_EQ(theAlive, 0);
    EXPECT_EQ(MSG_Reply::as<Answer>(nullptr), nullptr);
    EXPECT_EQ(MSG_Reply::as<Answer>(new Other), nullptr);
    // The match goes one way: a LongAnswer passes as an Answer, but a plain Answer is no
    // LongAnswer.
    EXPECT_EQ(MSG_Reply::as<LongAnswer>(new Answer), nullptr);
    EXPECT_EQ(theAlive, 0) << "a reply of another class is deleted";
}
