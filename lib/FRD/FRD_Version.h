#ifndef FRD_Version_h
#define FRD_Version_h

// The version of a text file: a version number (major.minor) and the date
// of that version. Version statements of the sectioned text format make one;
// readers compare it with the program's own to decide whether they can read
// the file.
class FRD_Version
{
public:
    FRD_Version(int major, int minor, unsigned year, unsigned month,
                unsigned day);
    // Major from the start of the number text, minor from the text after
    // its first "."; either is 0 when it does not read.
    FRD_Version(const char *number, unsigned year, unsigned month,
                unsigned day);
    FRD_Version(const FRD_Version &) = default;
    FRD_Version &operator=(const FRD_Version &) = default;

    // Field by field (major, minor, year, month, day), each as an unsigned
    // number; the first field that differs decides.
    bool operator<(const FRD_Version &other) const;
    // True when the version numbers differ; the dates are ignored.
    bool operator!=(const FRD_Version &other) const;

    int getMajor() const { return myMajor; }
    int getMinor() const { return myMinor; }
    unsigned getYear() const { return myYear; }
    unsigned getMonth() const { return myMonth; }
    unsigned getDay() const { return myDay; }

    // The program's own version: 2.2 of 1 May 2002.
    static const FRD_Version &getCurrent();

private:
    int myMajor;
    int myMinor;
    unsigned myYear;
    unsigned myMonth;
    unsigned myDay;
};

// The parts of a version date written like 01-May-2002. Each gives an
// out-of-range value (99 for day and month, 10000 for the year) when the
// text is too short or the part does not read; version statements reject
// those.
int FRDparseDay(const char *text);
int FRDparseMonth(const char *text);
int FRDparseYear(const char *text);

#endif
