/*
 * Turns messages into plain text that tests can compare, and builds small preference declarations.
 * The listener stores the text of each message it is handed, and count() looks for exact matches
 * among them. The value builders share prefValue, which supplies an empty label and a default
 * range. The fixture starts the message names, the queue and then the preference manager, and
 * stops the manager before the queue.
 */
#include "PREF_TestSupport.h"

#include "MSG_Message.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "PREF_Manager.h"
#include "PRM_DeclRange.h"
#include "UT_CharString.h"

MSG_Message *
PREF_Listener::handleMessage(MSG_Message *msg)
{
    myReceived.push_back(PREFmessageText(msg));
    return nullptr;
}

int
PREF_Listener::count(const std::string &text) const
{
    int n = 0;
    for (const std::string &s : myReceived)
        if (s == text)
            ++n;
    return n;
}

std::string
PREFmessageText(const MSG_Message *msg)
{
    UT_CharString text(msg->getTypeName());
    text.append(' ');
    // The arguments follow the type word and one blank, as in "pref_notify groupchange
    // {Timeline}".
    msg->saveToString(text);
    return text.buffer();
}

static PREF_Template
prefValue(const char *name, int type, const PRM_DeclDefault &def)
{
    return PREF_Template(name, "", type, def, PRM_DeclRange(), PREF_Template::FLAGS_NONE);
}

PREF_Template
PREFintTemplate(const char *name, int def)
{
    return prefValue(name, PREF_Template::INT, PRM_DeclDefault(UT_Value(def)));
}

PREF_Template
PREFfloatTemplate(const char *name, float def)
{
    return prefValue(name, PREF_Template::FLOAT, PRM_DeclDefault(UT_Value(def)));
}

PREF_Template
PREFboolTemplate(const char *name, bool def)
{
    return prefValue(name, PREF_Template::TOGGLE, PRM_DeclDefault(UT_Value(def)));
}

PREF_Template
PREFstringTemplate(const char *name, const char *def, int type)
{
    return prefValue(name, type, PRM_DeclDefault(UT_Value(def)));
}

PREF_Template
PREFgroupTemplate(const char *name, const PREF_Template::List &children)
{
    return PREF_Template(name, "", PREF_Template::GROUP, children,
                         PREF_Template::FLAGS_NONE);
}

void
PREF_Fixture::SetUp()
{
    // A failed ASSERT_TRUE returns from SetUp, so no later part is started after one that failed.
    ASSERT_TRUE(MSG_Name::start());
    ASSERT_TRUE(MSG_Queue::start());
    ASSERT_TRUE(PREF_Manager::start());
}

void
PREF_Fixture::TearDown()
{
    PREF_Manager::stop();
    MSG_Queue::stop();
}

void
PREF_Fixture::dispatch()
{
    MSG_Queue::get()->dispatch(0);
}
