#include "MSG_Message.h"

#include "OS_Printf.h"
#include "UT_CharString.h"
#include "UT_ErrorMgr.h"

#include <algorithm>
#include <cstdarg>

MSG_Message::~MSG_Message() = default;

bool
MSG_Message::isRequest() const
{
    return false;
}

void
MSG_Message::saveToString(UT_CharString &) const
{
    OS_NOT_REACHED("Saving to a string should be done by the derived class");
}

bool
MSG_Message::loadFromString(const MSG_WordList &)
{
    OS_NOT_REACHED("Loading from a string should be done by the derived class");
}

void
MSG_Message::print(int level) const
{
    OSprintfIndented(level, "----------------------------------------\n");
    OSprintfIndented(level, "Message from ");
    mySender.print(level);
    OSprintf("\n");
    UT_CharString text;
    saveToString(text);
    OSprintfIndented(level, "%s\n", text.buffer() ? text.buffer() : "");
}

void
MSG_Message::addTargets(const std::vector<MSG_Address> &targets)
{
    myTargets.insert(myTargets.end(), targets.begin(), targets.end());
}

void
MSG_Message::addTargetsExcept(const std::vector<MSG_Address> &targets,
                              const MSG_Address &excluded)
{
    for (const MSG_Address &a : targets)
        if (a != excluded)
            myTargets.push_back(a);
}

void
MSG_Message::removeTarget(const MSG_Address &target)
{
    auto it = std::find(myTargets.begin(), myTargets.end(), target);
    if (it != myTargets.end())
        myTargets.erase(it);
}

bool
MSG_Message::hasTarget(const MSG_Address &target) const
{
    return std::find(myTargets.begin(), myTargets.end(), target) != myTargets.end();
}

void
MSG_Message::addError(int code, ...)
{
    va_list args;
    va_start(args, code);
    UT_ErrorMgr::get()->addAbortV("MSG", code, args);
    va_end(args);
}
