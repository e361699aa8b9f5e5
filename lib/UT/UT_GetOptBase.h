#ifndef UT_GetOptBase_h
#define UT_GetOptBase_h

#include "UT_CharString.h"
#include "UT_ErrorMgr.h"

#include <vector>

// One long option. Tables of them end with an entry whose name is null;
// names are not copied, so a table must outlive the parser.
struct UT_GetOptEntry
{
    const char *name;
    int argKind;  // UT_GetOptBase::NO_ARG, OPTIONAL_ARG or REQUIRED_ARG
    int id;       // what the parser returns for this option
};

// The command-line option parser. It knows the accepted options (a table of
// long options and a string of short option letters, each followed by ':'
// when it takes an argument) and hands them out one at a time.
//
// getNextOption() gives an option's id, -1 when no option remains (at the
// first word not beginning with '-', which stays unconsumed) and -2 on an
// error. Errors are added to the calling thread's error manager as the
// common option errors (UT_COMMON_NO_SUCH_OPTION and the three after it);
// the parser prints nothing.
//
// Flags: 0 lets a single-dash word be a long option too; any other value
// makes a single-dash word hold short options only; the value 2 further
// requires long names in full (otherwise any unambiguous prefix works).
class UT_GetOptBase
{
public:
    enum { NO_ARG = 0, OPTIONAL_ARG = 1, REQUIRED_ARG = 2 };
    enum { SHORT_ONLY = 1, FULL_NAMES = 2 };

    UT_GetOptBase(const UT_GetOptEntry *longOptions, const char *shortOptions, int flags);
    virtual ~UT_GetOptBase();
    UT_GetOptBase(const UT_GetOptBase &) = delete;
    UT_GetOptBase &operator=(const UT_GetOptBase &) = delete;

    // Appends more options; either may be null.
    void addOptions(const UT_GetOptEntry *longOptions, const char *shortOptions);

    int getNextOption();
    // The argument of the option last returned, or null.
    const char *getArgument() const { return myArgument; }
    // The next unconsumed word, consuming it; null when none is left.
    const char *getNextArgument();
    int getIndex() const { return myNext; }
    // Starts again at the first word.
    void reset();

protected:
    virtual const char *getArg(int index) const = 0;
    virtual int getArgCount() const = 0;

private:
    void endGroup();
    // Matches the letter at myText[pos]; false when it is no short option.
    bool matchShort(int pos, int &result);
    // Matches myText as a long option; false when no entry was found.
    bool matchLong(int &result);
    const UT_GetOptEntry *findLong(const char *text);
    template <UT_CommonError Code>
    void addError(const char *text);

    int myFlags;
    std::vector<UT_GetOptEntry> myLong;
    UT_CharString myShort;
    // The word being parsed without its dashes (cut at '=' for long
    // options), and where that text lies in the caller's word, so that
    // arguments can point into the caller's words.
    UT_CharString myText;
    const char *myWordText = nullptr;
    // The letter being taken apart in a group of short options, or -1.
    int myCluster = -1;
    const UT_GetOptEntry *myCurrentLong = nullptr;
    const char *myArgument = nullptr;
    int myNext = 0;
    // The last long lookup found several names (and reported it).
    bool myAmbiguous = false;
};

#endif
