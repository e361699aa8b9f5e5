#ifndef EXEC_TestSupport_h
#define EXEC_TestSupport_h

// A fixture that brings up the message system (with the locked queue and
// the "exec_notify" type) around each test, and a receiver that records the
// text of every message delivered to it.

#include "MSG_OwnedInterface.h"
#include "UT_ErrorList.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class MSG_Message;

class EXEC_Receiver
{
public:
    EXEC_Receiver() : myInterface(this) {}

    MSG_Message *handleMessage(MSG_Message *msg);
    const MSG_Address &address() const { return myInterface.getAddress(); }

    std::vector<std::string> myReceived;

private:
    MSG_OwnedInterface<EXEC_Receiver> myInterface;
};

// The text form of a message, type word included.
std::string EXECmessageText(const MSG_Message *msg);

class EXEC_Fixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Brings in what was posted through the locked queue and delivers it.
    void deliver();
    // The error messages reported since the last call, joined by newlines.
    std::string errors();

    UT_ErrorList myErrors;
};

#endif
