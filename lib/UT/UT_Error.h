#ifndef UT_Error_h
#define UT_Error_h

#include "UT_CharString.h"

#include <cstdarg>
#include <vector>

// One error meant for the user: a category ("Common", "System" or the prefix
// under which a module registered its table of formats), a code, a severity
// and the finished message text.
class UT_Error
{
public:
    enum Severity
    {
        NONE = 0,
        MESSAGE = 1,
        WARNING = 2,
        ABORT = 3,
        FATAL = 4
    };

    UT_Error();
    // For "System" the message is the system's text for the code, plus
    // " (detail)" when the first argument is a non-empty C string. Otherwise
    // the category's format for the code is applied to the arguments.
    UT_Error(const char *type, int code, Severity severity, va_list args);
    // The system's text for the code plus " (formatted detail)" when the
    // detail is not empty.
    UT_Error(const char *type, int code, Severity severity, const char *format, va_list args);
    UT_Error(const UT_Error &other);
    UT_Error &operator=(const UT_Error &other);
    ~UT_Error();

    const UT_CharString &getType() const { return myType; }
    int getSeverity() const { return mySeverity; }
    int getCode() const { return myCode; }
    // Appends the message to out.
    void getMessage(UT_CharString &out) const;
    // Prints the message and a newline, indented two blanks per level.
    void print(int level = 0) const;

    // Equal code, type and message; the severity is not compared.
    bool operator==(const UT_Error &other) const;
    bool operator!=(const UT_Error &other) const { return !(*this == other); }

    // Appends "{type} {severity name} {code} {message}".
    void save(UT_CharString &out) const;
    // Reads the four words of the saved form; fields are set in order, so a
    // failed read leaves the ones set before the failing word.
    bool fromStrings(const std::vector<char *> &words);

    // Null for a value outside 0-4.
    static const char *getSeverityName(int severity);
    static const char *getSeverityLabel(int severity);

private:
    UT_CharString myType;
    UT_CharString myMessage;
    int mySeverity = NONE;
    int myCode = 0;
};

#endif
