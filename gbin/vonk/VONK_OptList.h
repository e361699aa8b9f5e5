#ifndef VONK_OptList_h
#define VONK_OptList_h

#include "UT_CharString.h"

#include <map>
#include <vector>

class VONK_Opt;

// The front end's table of options: the fixed options and one script
// command per script option registered at the moment the table is made. The
// table is ordered by name ignoring case and owns its options; the command
// line gets copies of them.
class VONK_OptList
{
public:
    // Makes the table with a script command for every registered script
    // option; true when it was made.
    static bool start();
    static void stop();
    static VONK_OptList *get();

    // The fixed options, then one script command per name (a name that is
    // already in the table is left out).
    explicit VONK_OptList(const std::vector<UT_CharString> &scriptNames);
    ~VONK_OptList();

    VONK_OptList(const VONK_OptList &) = delete;
    VONK_OptList &operator=(const VONK_OptList &) = delete;

    // The option whose name equals name ignoring case; else the first, in
    // table order, whose name begins with it; else null.
    VONK_Opt *find(const char *name) const;
    // False when several options begin with the name and none equals it.
    bool isUnambiguous(const char *name) const;

private:
    struct NoCaseLess
    {
        bool operator()(const UT_CharString &a, const UT_CharString &b) const;
    };
    void add(VONK_Opt *option);

    std::map<UT_CharString, VONK_Opt *, NoCaseLess> myOptions;
};

#endif
