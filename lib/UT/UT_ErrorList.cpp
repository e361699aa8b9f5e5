/*
 * Keeps heap-allocated errors in the order they were added, with a running maximum of their
 * severities. Copying between lists duplicates each error, so no two lists share one and each can
 * delete its own.
 */
#include "UT_ErrorList.h"

#include "UT_String.h"

#include <cstdlib>
#include <cstring>

UT_ErrorList::UT_ErrorList() = default;

UT_ErrorList::UT_ErrorList(const UT_ErrorList &other)
{
    append(other);
}

UT_ErrorList::~UT_ErrorList()
{
    clear();
}

UT_ErrorList &
UT_ErrorList::operator=(const UT_ErrorList &other)
{
    // Clearing first would destroy the source of the copy when a list is assigned to itself.
    if (this != &other)
    {
        clear();
        append(other);
    }
    return *this;
}

void
UT_ErrorList::addError(UT_Error *error)
{
    if (!error)
        return;
    myErrors.push_back(error);
    // The severity only rises here: a WARNING (2) followed by a MESSAGE (1) leaves it at 2.
    raise(error->getSeverity());
}

void
UT_ErrorList::append(const UT_ErrorList &other)
{
    // Counted first, so appending a list to itself copies each error once.
    size_t n = other.myErrors.size();
    for (size_t i = 0; i < n; ++i)
        addError(new UT_Error(*other.myErrors[i]));
}

void
UT_ErrorList::clear()
{
    for (UT_Error *e : myErrors)
        delete e;
    myErrors.clear();
    mySeverity = UT_Error::NONE;
}

void
UT_ErrorList::getMessages(UT_CharString &out) const
{
    for (size_t i = 0; i < myErrors.size(); ++i)
    {
        if (i)
            out.append("\n");
        myErrors[i]->getMessage(out);
    }
}

void
UT_ErrorList::save(UT_CharString &out) const
{
    for (const UT_Error *e : myErrors)
    {
        out.append("{");
        e->save(out);
        out.append("}");
    }
}

bool
UT_ErrorList::fromStrings(const std::vector<char *> &items)
{
    clear();
    std::vector<char *> words;
    for (const char *item : items)
    {
        if (!item)
            continue;
        // The splitter takes writable text, so it gets a copy and the caller's string stays as it
        // was.
        char *copy = strdup(item);
        UTsplitWords(copy, words);
        UT_Error *error = new UT_Error;
        bool ok = error->fromStrings(words);
        // Added before the result is checked, so the list owns the error whether or not it was
        // read completely.
        addError(error);
        // Freed only after fromStrings() has read the words, since they may point into this copy.
        std::free(copy);
        if (!ok)
            return false;
    }
    return true;
}
