#ifndef OP_TestSupport_h
#define OP_TestSupport_h

// A fixture that brings up the message system with the node message types
// and the "OP" error table registered (the node module's start will do both),
// and short ways of making a message from text and writing it back.

#include "MSG_WordList.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class MSG_Message;

// The full text of a message: type word, blank, its own text.
std::string OPmessageText(const MSG_Message &msg);

// A message made from text through the message factory with an error list
// pushed; errors receives the messages of the errors reported, joined by
// "\n".
std::unique_ptr<MSG_Message> OPbuild(const char *text, std::string &errors);

// Splits a text the way the factory does; the words point into text.
MSG_WordList OPsplit(std::string &text);

// A text of a message, the text it must be written as, and an optional
// check of the fields of the message made from it.
struct OP_TextCase
{
    std::string text;
    std::string written;
    std::function<void(const MSG_Message &)> check;
};

// Each case's text is made into a message without errors and written; the
// written text is made and written again and must not change, and the
// case's check must hold for both messages.
void OPexpectRoundTrips(const std::vector<OP_TextCase> &cases);

class OP_Fixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

#endif
