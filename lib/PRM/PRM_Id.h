#ifndef PRM_Id_h
#define PRM_Id_h

#include <cstdint>

class UT_CharString;

// A process-unique parameter number. The first is 1; an id is never 0 and
// never reused. Ids compare by number.
class PRM_Id
{
public:
    // Takes the next number.
    PRM_Id();
    // An id of a known number, for look-ups by the number that list
    // notifications carry.
    explicit PRM_Id(uint32_t value) : myValue(value) {}
    PRM_Id(const PRM_Id &other) = default;
    PRM_Id &operator=(const PRM_Id &other) = default;

    uint32_t getValue() const { return myValue; }

    bool operator==(const PRM_Id &o) const { return myValue == o.myValue; }
    bool operator!=(const PRM_Id &o) const { return myValue != o.myValue; }
    bool operator<(const PRM_Id &o) const { return myValue < o.myValue; }

    // Appends " " and the decimal number.
    void toString(UT_CharString &out) const;
    // Parses an unsigned decimal number; false (unchanged) when it is none.
    bool fromString(const char *text);

private:
    uint32_t myValue;
};

#endif
