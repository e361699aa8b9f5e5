#ifndef UI_TestSupport_h
#define UI_TestSupport_h

// A fixture that brings the message system up around each test with the
// toolkit's message types and error table registered, and reads message
// texts through the message factory as hot keys and commands do.

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class MSG_Message;
class UI_TextFeel;

// The whole text of a message: type word, a blank and its own text.
std::string UImessageText(const MSG_Message &msg);

// The lines a text feel holds, in order.
std::vector<std::string> UIlinesOf(const UI_TextFeel &feel);

// The toolkit's message types and error table, made known and forgotten.
bool UIregisterTypes();
void UIunregisterTypes();

class UI_Fixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The message the factory makes of the text (null when none), with the
    // reports it gave, one per line.
    static std::unique_ptr<MSG_Message> read(const std::string &text, std::string &reports);
    // Delivers every posted message.
    static void dispatch();
};

#endif
