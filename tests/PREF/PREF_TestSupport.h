#ifndef PREF_TestSupport_h
#define PREF_TestSupport_h

// A fixture that brings up the message system and the preference manager
// around each test, a listener that records the text of every message it
// receives, and short ways of writing declarations.

#include "MSG_OwnedInterface.h"
#include "PREF_Template.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class MSG_Message;

class PREF_Listener
{
public:
    PREF_Listener() : myInterface(this) {}

    MSG_Message *handleMessage(MSG_Message *msg);
    const MSG_Address &address() const { return myInterface.getAddress(); }
    // How many received texts equal the text.
    int count(const std::string &text) const;

    std::vector<std::string> myReceived;

private:
    MSG_OwnedInterface<PREF_Listener> myInterface;
};

// The text form of a message, type word included.
std::string PREFmessageText(const MSG_Message *msg);

// Value declarations with a default of each kind and no range.
PREF_Template PREFintTemplate(const char *name, int def);
PREF_Template PREFfloatTemplate(const char *name, float def);
PREF_Template PREFboolTemplate(const char *name, bool def);
PREF_Template PREFstringTemplate(const char *name, const char *def,
                                 int type = PREF_Template::STRING);
PREF_Template PREFgroupTemplate(const char *name,
                                const PREF_Template::List &children = PREF_Template::List());

class PREF_Fixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Delivers every posted message.
    void dispatch();
};

#endif
