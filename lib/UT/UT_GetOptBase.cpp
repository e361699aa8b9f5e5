/*
 * Takes command-line words apart into options, one per getNextOption() call. State is kept between
 * calls: myNext is the next word to read, and myCluster the position inside a group of short
 * letters that is not used up yet. matchShort() and matchLong() return whether an option was
 * recognised, and deliver the id or -2 separately through result. A recognised option used wrongly
 * has reported its own error and stays consumed, whereas an unrecognised word is reported by
 * getNextOption().
 */
#include "UT_GetOptBase.h"

#include "UT_ErrorMgr.h"

#include <algorithm>
#include <cstring>

UT_GetOptBase::UT_GetOptBase(const UT_GetOptEntry *longOptions, const char *shortOptions,
                             int flags)
    : myFlags(flags)
{
    addOptions(longOptions, shortOptions);
}

UT_GetOptBase::~UT_GetOptBase() = default;

void
UT_GetOptBase::addOptions(const UT_GetOptEntry *longOptions, const char *shortOptions)
{
    // Growing and sorting the vector moves its entries, so a pointer to one of them must not be
    // kept.
    myCurrentLong = nullptr;
    if (longOptions)
    {
        for (const UT_GetOptEntry *e = longOptions; e->name; ++e)
            myLong.push_back(*e);
        // findLong() relies on this order: a name sorts before the longer names it begins, so an
        // exact match is the first one met. Stability lets the earlier of two equal names win.
        std::stable_sort(myLong.begin(), myLong.end(),
                         [](const UT_GetOptEntry &a, const UT_GetOptEntry &b) {
                             return strcmp(a.name, b.name) < 0;
                         });
    }
    if (shortOptions)
        myShort.append(shortOptions);
}

void
UT_GetOptBase::reset()
{
    endGroup();
    myNext = 0;
}

void
UT_GetOptBase::endGroup()
{
    myText.clear();
    myWordText = nullptr;
    myCluster = -1;
    myCurrentLong = nullptr;
    myArgument = nullptr;
}

const char *
UT_GetOptBase::getNextArgument()
{
    if (myNext >= getArgCount())
        return nullptr;
    return getArg(myNext++);
}

template <UT_CommonError Code>
void
UT_GetOptBase::addError(const char *text)
{
    UT_ErrorMgr::get()->addCommonAbort<Code>(text ? text : "");
}

bool
UT_GetOptBase::matchShort(int pos, int &result)
{
    char c = myText[pos];
    const char *opt = myShort.isEmpty() ? nullptr : strchr(myShort.buffer(), c);
    if (c == ':' || !opt)
        return false;

    // The cast keeps letters above 127 positive, so that none can be taken for the -1 or -2 of
    // getNextOption().
    result = (unsigned char)c;
    myCluster = pos;
    myArgument = nullptr;
    if (opt[1] != ':')
        return true;

    if (pos + 1 < myText.length())
    {
        // The rest of the word is the argument; that ends the group.
        myArgument = myWordText + pos + 1;
        // Past the last letter, so the next call leaves this word. With "o:" accepted, "-ofile"
        // gives the argument "file" and sets this to 5.
        myCluster = myText.length();
    }
    else if (myNext < getArgCount())
        myArgument = getArg(myNext++);
    else
    {
        addError<UT_COMMON_OPTION_NEEDS_ARGUMENT>(myText.buffer());
        // Still a match: returning false would have the caller report the same word a second time
        // as unknown.
        result = -2;
    }
    return true;
}

const UT_GetOptEntry *
UT_GetOptBase::findLong(const char *text)
{
    myAmbiguous = false;
    size_t n = strlen(text);
    const UT_GetOptEntry *first = nullptr;
    int count = 0;
    for (const UT_GetOptEntry &e : myLong)
    {
        bool match = (myFlags & FULL_NAMES) ? strcmp(e.name, text) == 0
                                            : strncmp(e.name, text, n) == 0;
        if (!match)
            continue;
        if (!first)
            first = &e;
        count++;
    }
    if (count <= 1)
        return first;
    // An exact name beats the longer names it is a prefix of.
    if (strcmp(first->name, text) == 0)
        return first;
    // Reached when several names share the prefix and none equals it: "ver" with "verbose" and
    // "version".
    addError<UT_COMMON_AMBIGUOUS_OPTION>(text);
    myAmbiguous = true;
    return nullptr;
}

bool
UT_GetOptBase::matchLong(int &result)
{
    const char *argument = nullptr;
    int eq = myText.findLastChar('=');
    if (eq >= 0)
    {
        // The argument points into the caller's word, because myText is a copy that is cut here
        // and overwritten later. For "size=10" eq is 4, the argument starts at 5 and "size" is
        // left to look up.
        argument = myWordText + eq + 1;
        myText.erase(eq, myText.length() - eq);
    }

    const UT_GetOptEntry *entry = findLong(myText.buffer());
    if (!entry)
    {
        result = -2;
        return false;
    }
    if (entry->argKind == NO_ARG && argument)
    {
        addError<UT_COMMON_OPTION_TAKES_NO_ARGUMENT>(entry->name);
        result = -2;
        return true;
    }
    // The two kinds that take an argument part ways only when no word is left: OPTIONAL_ARG then
    // succeeds with a null argument, REQUIRED_ARG fails.
    if (entry->argKind != NO_ARG && !argument)
    {
        if (myNext < getArgCount())
            argument = getArg(myNext++);
        else if (entry->argKind == REQUIRED_ARG)
        {
            addError<UT_COMMON_OPTION_NEEDS_ARGUMENT>(entry->name);
            result = -2;
            return true;
        }
    }
    myArgument = argument;
    myCurrentLong = entry;
    result = entry->id;
    return true;
}

int
UT_GetOptBase::getNextOption()
{
    bool haveResult = false;
    int result = -2;

    // A group is still open. For "-ab" the first call returned 'a' and left myCluster at 0; this
    // one tries 'b' at position 1, and myNext already stands behind the word.
    if (myCluster >= 0)
    {
        int pos = myCluster + 1;
        if (pos < myText.length())
        {
            if (matchShort(pos, result))
                return result;
            // A letter that is no option inside a group is reported like
            // one at the start of a word, not passed over in silence.
            addError<UT_COMMON_NO_SUCH_OPTION>(myText.buffer());
            // Drops the remaining letters too; the next call goes on with the following word.
            endGroup();
            return -2;
        }
        endGroup();
    }

    if (myNext >= getArgCount())
        return -1;
    const char *word = getArg(myNext);
    if (!word || word[0] != '-')
        return -1;

    // The word is taken as consumed while it is matched, so that an
    // argument in the following word is found at myNext; a failed match
    // gives it back.
    int wordIndex = myNext++;
    bool matched = false;
    endGroup();
    if (word[1] == '-' && word[2] != '\0')
    {
        myWordText = word + 2;
        myText = myWordText;
        matched = matchLong(result);
        haveResult = true;
    }
    else if (word[1] != '\0' && word[1] != '-')
    {
        myWordText = word + 1;
        myText = myWordText;
        // With no flags a single dash can mean either kind. One letter is tried as a short option
        // first, a longer word as a long option first and only then as a group of letters.
        if (myFlags == 0)
        {
            if (myText.length() == 1)
            {
                matched = matchShort(0, result);
                if (!matched)
                {
                    matched = matchLong(result);
                    haveResult = true;
                }
            }
            else
            {
                // matchLong() cuts its text at '=', so the uncut word is kept for the second
                // attempt.
                UT_CharString whole(myText);
                matched = matchLong(result);
                haveResult = true;
                if (!matched)
                {
                    myText = whole;
                    matched = matchShort(0, result);
                }
            }
        }
        else
            matched = matchShort(0, result);
    }
    else
    {
        // "-" and "--" alone are neither kind of option.
        myText = word;
    }

    if (matched)
        return result;
    // A caller that wants to go on after this error has to step over the word with
    // getNextArgument(), or the next call meets it again.
    myNext = wordIndex;
    // A word that matches no option is named here, also when the long
    // lookup set the result; an ambiguous name has its own report.
    if (!haveResult || !myAmbiguous)
        addError<UT_COMMON_NO_SUCH_OPTION>(myText.buffer());
    if (!haveResult)
        result = -2;
    myCluster = -1;
    return result;
}
