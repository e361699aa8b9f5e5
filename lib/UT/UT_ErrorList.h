#ifndef UT_ErrorList_h
#define UT_ErrorList_h

#include "UT_Error.h"

#include <vector>

// An ordered list of errors that owns them, with the highest severity
// added since it was made or last cleared.
class UT_ErrorList
{
public:
    UT_ErrorList();
    UT_ErrorList(const UT_ErrorList &other);
    virtual ~UT_ErrorList();
    UT_ErrorList &operator=(const UT_ErrorList &other);

    // Takes ownership of the error.
    void addError(UT_Error *error);
    // Appends copies of the other list's errors.
    void append(const UT_ErrorList &other);
    void clear();

    int getSeverity() const { return mySeverity; }
    int getNumErrors() const { return int(myErrors.size()); }
    const UT_Error *getError(int i) const { return myErrors[size_t(i)]; }

    // Appends the messages, separated by "\n".
    void getMessages(UT_CharString &out) const;
    // Appends each error's saved form in one more pair of braces.
    void save(UT_CharString &out) const;
    // Replaces the contents by the errors read from the strings, one saved
    // error each; stops at the first that does not read (it is kept).
    bool fromStrings(const std::vector<char *> &items);

private:
    void raise(int severity)
    {
        if (severity > mySeverity)
            mySeverity = severity;
    }

    std::vector<UT_Error *> myErrors;
    int mySeverity = UT_Error::NONE;
};

#endif
