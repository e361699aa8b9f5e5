#ifndef IM_PixmathSymbols_h
#define IM_PixmathSymbols_h

#include <map>
#include <string>

// The operand numbers that the code generator of per-pixel expressions
// works with, made by the operation's build step: the names of the
// language, the loop variables and parameters of the per-line function,
// the pixel-access routines, and the maps from a function's node kind to
// its runtime routine and from a variable's name to its constant.
struct IM_PixmathSymbols
{
    int one = -1;  // INT32 1
    int zero = -1; // INT32 0
    int x = -1;
    int c = -1;
    int y = -1;
    int xstart = -1;
    int xend = -1;
    int chans = -1;
    int resultPtr = -1;
    int resX = -1;
    int resY = -1;
    int white = -1; // Z
    int scaleX = -1;
    int scaleY = -1;
    int images = -1;     // POINTER to the run's image records
    int pixelType = -1;  // the channel type of the pixel instructions
    int result = -1;

    std::map<int, int> intFunctions;
    std::map<int, int> floatFunctions;
    std::map<std::string, int> variables;
};

#endif
