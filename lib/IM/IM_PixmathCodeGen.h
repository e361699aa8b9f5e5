#ifndef IM_PixmathCodeGen_h
#define IM_PixmathCodeGen_h

class IM_PixmathCodeBuilder;
class IM_PixmathNode;
struct IM_PixmathSymbols;

// Turns the parse tree of one statement of a per-pixel expression into
// instructions of the code builder. Values are INT32 or FLOAT operands;
// an operator with one FLOAT side works in FLOAT, division always does.
// Comparisons become jumps that set a condition of 0 or 1. Nothing is
// optimised: every intermediate value is a new local.
class IM_PixmathCodeGen
{
public:
    // Emits the node's code and returns the operand holding its value, or
    // -1 (no value, or a failure that the builder has recorded or will when
    // the -1 is used).
    static int generate(const IM_PixmathNode *node, const IM_PixmathSymbols &symbols,
                        IM_PixmathCodeBuilder &builder);

    // The operand as INT32 (or FLOAT): itself when it already is, else a new
    // local that a MOVE converts it into.
    static int toInt(IM_PixmathCodeBuilder &builder, int operand);
    static int toFloat(IM_PixmathCodeBuilder &builder, int operand);
    // a converted to FLOAT when b is FLOAT and a is not; otherwise a.
    static int promote(IM_PixmathCodeBuilder &builder, int a, int b);
};

#endif
