#ifndef PI_ExtensionList_h
#define PI_ExtensionList_h

#include "UT_CharString.h"

#include <vector>

// The file extensions a plug-in reads, given as one text of extensions
// separated by ";" ("vkc;vonkcurve"). Leading white space of each part is
// skipped and empty parts are dropped. Extensions compare ignoring case.
class PI_ExtensionList
{
public:
    explicit PI_ExtensionList(const char *text);

    // The text as given; null when there was none.
    const char *getText() const { return myText.buffer(); }
    int count() const { return int(myExtensions.size()); }
    // Null past the end.
    const char *get(int index) const;
    // True when some extension equals ext ignoring case; false for null.
    bool matches(const char *ext) const;

private:
    UT_CharString myText;
    std::vector<UT_CharString> myExtensions;
};

#endif
