#ifndef IM_PixmathOperand_h
#define IM_PixmathOperand_h

#include "IM_PixmathValue.h"

// One operand of a per-pixel expression program, named by its number in the
// code builder: where it lives (its class), its typed value and the slot
// that laying out the program gives it.
class IM_PixmathOperand
{
public:
    enum Class : int
    {
        GLOBAL = 0,    // data the owner may overwrite between runs
        LOCAL = 1,     // a slot of its function's frame
        PARAMETER = 2, // an argument slot of its function
        CONSTANT = 3,  // data the program only reads
        LABEL = 4,     // a position in the code
        FUNCTION = 5   // own function (UINT32) or outside routine (ADDRESS)
    };

    // Labels are descriptive only; nothing keeps them.
    void setLabel(const char *) {}

    int myClass = GLOBAL;
    IM_PixmathValue myValue;
    int mySlot = -1;
};

#endif
