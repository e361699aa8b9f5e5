#ifndef OP_TestSupport_h
#define OP_TestSupport_h

// A fixture that brings up the message system with the node message types
// and the "OP" error table registered (the node module's start will do both),
// and short ways of making a message from text and writing it back.

#include "MSG_WordList.h"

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

class OP_Fixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

#endif
