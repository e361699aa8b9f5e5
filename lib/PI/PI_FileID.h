#ifndef PI_FileID_h
#define PI_FileID_h

#include "UT_CharString.h"

#include <cstddef>
#include <vector>

class PI_FileIDList;
class PI_FileIDSeqList;

// File ids: the names by which file managers name files. A name may hold
// variables ("$NAME", "${NAME}", a leading "~" or "~user") and, in image
// sequences, the frame variable "$F" (or "$F4" for four digits with
// leading zeros).

// The default order of file names: natural order without regard to case,
// runs of digits comparing by value (img9 before img10). Names equal under
// that rule are ordered by their digit runs (the longer run first, so 01
// before 1) and at last byte by byte, so that the order is strict and
// total and every sort with it is well defined.
bool PIfileIDLess(const char *a, const char *b);

// Sorts the names of the list in the default order, keeping equal names in
// their order.
void PIsortFileIDs(PI_FileIDList &list);

// Appends to the sequence list the sequences and single files found in the
// names, which are expected in the default order: neighbouring names that
// differ only in one number form a sequence (see the .cpp).
void PIfindSequences(PI_FileIDSeqList &sequences, const PI_FileIDList &files);

// The text with its home directories and variables replaced. A leading "~"
// is the running user's home (OSgetUserHome: HOME first), "~login" that
// user's home from the user database. A variable is
// looked up first among the current project's globals, then in the
// environment; one that has no value stays in its written form ("$NAME").
void PIexpandGlobalVars(const char *text, UT_CharString &out);
// The value of the variable of that name (without "$") as the expansion
// finds it: a global of the current project, else the environment; false
// with the value untouched when neither has it.
bool PIfindGlobalVar(const char *name, UT_CharString &value);
// The text with every frame variable ("$F", "$F4", "${F4}") replaced by the
// frame floor(time + 0.5); other variables are written back as "$NAME".
void PIexpandFrameVars(const char *text, float time, UT_CharString &out);

// A stable merge sort that only ever compares two elements of the range
// with less(a, b), and stays inside the range whatever less answers: safe
// for orders given by plug-ins.
template <typename T, typename Less>
void
PIstableSort(std::vector<T> &items, Less less)
{
    size_t n = items.size();
    if (n < 2)
        return;
    std::vector<T> buffer(n);
    std::vector<T> *from = &items;
    std::vector<T> *to = &buffer;
    for (size_t width = 1; width < n; width *= 2)
    {
        for (size_t lo = 0; lo < n; lo += 2 * width)
        {
            size_t mid = lo + width < n ? lo + width : n;
            size_t hi = lo + 2 * width < n ? lo + 2 * width : n;
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
            {
                // The right element goes first only when it is less.
                if (less((*from)[j], (*from)[i]))
                    (*to)[k++] = std::move((*from)[j++]);
                else
                    (*to)[k++] = std::move((*from)[i++]);
            }
            while (i < mid)
                (*to)[k++] = std::move((*from)[i++]);
            while (j < hi)
                (*to)[k++] = std::move((*from)[j++]);
        }
        std::swap(from, to);
    }
    if (from != &items)
        items.swap(*from);
}

#endif
