#ifndef PI_ButtonMap_h
#define PI_ButtonMap_h

#include "UT_CharString.h"
#include "vonk_plugin.h"

#include <map>

// The buttons of a node or overlay plug-in: the plug-in's command for each
// button, ordered by the button's full name.
class PI_ButtonMap
{
public:
    // False (and nothing changes) when the name is present already.
    bool insert(const UT_CharString &name, CPI_ButtonFunc command);
    // Null when the name is absent.
    CPI_ButtonFunc find(const UT_CharString &name) const;
    int entries() const { return int(myButtons.size()); }

private:
    struct Less
    {
        bool operator()(const UT_CharString &a, const UT_CharString &b) const
        {
            return a.compare(b) < 0;
        }
    };
    std::map<UT_CharString, CPI_ButtonFunc, Less> myButtons;
};

#endif
