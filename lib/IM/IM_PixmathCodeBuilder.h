#ifndef IM_PixmathCodeBuilder_h
#define IM_PixmathCodeBuilder_h

#include "IM_PixmathInstruction.h"
#include "IM_PixmathOperand.h"

#include <vector>

// A per-pixel expression program in its intermediate form: numbered typed
// operands and three-address instructions that name them. Every call checks
// its operands against the typing rules; a call that breaks them records
// nothing and marks the whole program as failed, and a failed program is
// never run. A builder lives for one compilation.
class IM_PixmathCodeBuilder
{
public:
    enum Test
    {
        TEST_NONE,
        TEST_WRITABLE,
        TEST_VALUE,
        TEST_NUMERIC,
        TEST_INTEGER,
        TEST_COUNT,
        TEST_POINTER,
        TEST_ADDEND,
        TEST_ROUTINE,
        TEST_LABEL
    };

    // Making operands: each appends one and returns its number.
    int addGlobal(const IM_PixmathValue &value, const char *label);
    int addConstant(const IM_PixmathValue &value, const char *label);
    int addExternal(const void *address, const char *label);
    int declareFunction(const char *label);
    int addParameter(int type, const char *label);
    int addLocal(int type, const char *label);
    int addLabel(const char *label);

    // Building code.
    void beginFunction(int function);
    void endFunction();
    void placeLabel(int label);
    // The destination (made when c names no operand), or -1.
    int addInstruction(int opcode, int a, int b, int c);
    // Returns result unchanged.
    int addCall(int routine, const std::vector<int> &arguments, int result);
    // A pixel instruction (GET_PIXEL, BILINEAR, SET_PIXEL) over the image
    // records images (a POINTER) for channel type UINT8, UINT16 or FLOAT,
    // with its four arguments; the reads give result: INT32 (FLOAT for
    // float channels and for BILINEAR). Returns result unchanged.
    int addPixel(int opcode, int images, int type, const std::vector<int> &arguments, int result);

    // True when the operand passes the test (and has like's type when like
    // names an operand); a failing test marks the program failed.
    bool checkOperand(int number, Test test, int like = -1);

    bool hasFailed() const { return myFailed; }
    int getCurrentFunction() const { return myCurrentFunction; }
    const std::vector<IM_PixmathOperand> &getOperands() const { return myOperands; }
    const std::vector<IM_PixmathInstruction> &getInstructions() const { return myInstructions; }
    bool isOperand(int number) const
    {
        return number >= 0 && size_t(number) < myOperands.size();
    }
    int getType(int number) const
    {
        return isOperand(number) ? myOperands[size_t(number)].myValue.getType() : -1;
    }

private:
    int add(int cls, const IM_PixmathValue &value, const char *label);
    bool resultOperand(int &c, int like);
    void append(int opcode, int a, int b, int c);

    std::vector<IM_PixmathOperand> myOperands;
    std::vector<IM_PixmathInstruction> myInstructions;
    int myCurrentFunction = -1;
    bool myFailed = false;
};

#endif
