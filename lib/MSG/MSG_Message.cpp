/*
 * Keeps a message's target list in an array that grows by hand, and supplies the copying and the
 * default text behaviour for derived classes. The target pointer refers either to the slots inside
 * the object or to a heap array; comparing it with the inline slots tells which, and only a heap
 * array is freed. Additions reserve room before they write, so the write stays in bounds. Targets
 * stay in the order added, and duplicates are kept.
 */
#include "MSG_Message.h"

#include "OS_Printf.h"
#include "UT_CharString.h"
#include "UT_ErrorMgr.h"

#include <algorithm>
#include <cstdarg>

MSG_Message::~MSG_Message()
{
    if (myTargets != myInlineTargets)
        delete[] myTargets;
}

bool
MSG_Message::isRequest() const
{
    return false;
}

// print() calls this, so a class that gets printed needs its own override.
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

// The array members fall back to their default initialisers, so the copy starts on its own inline
// slots. Copying the pointer instead would leave two messages sharing, and both deleting, one
// array.
MSG_Message::MSG_Message(const MSG_Message &other)
    : mySender(other.mySender), mySubTypeTable(other.mySubTypeTable), mySubType(other.mySubType),
      myYields(other.myYields)
{
    reserveTargets(other.myNumTargets);
    std::copy(other.myTargets, other.myTargets + other.myNumTargets, myTargets);
    myNumTargets = other.myNumTargets;
}

MSG_Message &
MSG_Message::operator=(const MSG_Message &other)
{
    if (this != &other)
    {
        // An array that is already large enough is kept and overwritten.
        reserveTargets(other.myNumTargets);
        std::copy(other.myTargets, other.myTargets + other.myNumTargets, myTargets);
        myNumTargets = other.myNumTargets;
        mySender = other.mySender;
        mySubTypeTable = other.mySubTypeTable;
        mySubType = other.mySubType;
        myYields = other.myYields;
    }
    return *this;
}

void
MSG_Message::reserveTargets(uint32_t n)
{
    if (n <= myTargetCapacity)
        return;
    // Doubling keeps repeated single additions cheap: a third target gives max(3, 4) = 4, while
    // seven added at once to a new message give max(7, 4) = 7.
    uint32_t capacity = std::max(n, myTargetCapacity * 2);
    MSG_Address *grown = new MSG_Address[capacity];
    std::copy(myTargets, myTargets + myNumTargets, grown);
    if (myTargets != myInlineTargets)
        delete[] myTargets;
    myTargets = grown;
    myTargetCapacity = capacity;
}

void
MSG_Message::addTarget(const MSG_Address &target)
{
    reserveTargets(myNumTargets + 1);
    myTargets[myNumTargets++] = target;
}

void
MSG_Message::addTargets(const std::vector<MSG_Address> &targets)
{
    reserveTargets(myNumTargets + uint32_t(targets.size()));
    for (const MSG_Address &a : targets)
        myTargets[myNumTargets++] = a;
}

void
MSG_Message::addTargetsExcept(const std::vector<MSG_Address> &targets,
                              const MSG_Address &excluded)
{
    for (const MSG_Address &a : targets)
        if (a != excluded)
            addTarget(a);
}

void
MSG_Message::removeTarget(const MSG_Address &target)
{
    MSG_Address *end = myTargets + myNumTargets;
    MSG_Address *it = std::find(myTargets, end, target);
    if (it != end)
    {
        // Closes the gap by shifting the tail down one place: A, B, C without B becomes A, C.
        std::copy(it + 1, end, it);
        --myNumTargets;
    }
}

bool
MSG_Message::hasTarget(const MSG_Address &target) const
{
    return std::find(myTargets, myTargets + myNumTargets, target) != myTargets + myNumTargets;
}

void
MSG_Message::getTargets(std::vector<MSG_Address> &out) const
{
    out.insert(out.end(), myTargets, myTargets + myNumTargets);
}

void
MSG_Message::addError(int code, ...)
{
    va_list args;
    va_start(args, code);
    UT_ErrorMgr::get()->addAbortV("MSG", code, args);
    va_end(args);
}
