#ifndef IM_PixmathTemplate_h
#define IM_PixmathTemplate_h

#include <cstdint>

// One machine instruction pattern of the expression emitter: its form
// decides how an operand width and a memory operand are encoded around the
// opcode byte.
class IM_PixmathTemplate
{
public:
    enum Form : int
    {
        ALU = 0,      // two-operand integer: register op= memory or memory op= register
        GROUP = 1,    // one memory operand, the digit as ModRM reg
        EXCHANGE = 2, // xchg, store form only
        BRANCH = 3,   // relative jump or call with a 32-bit field
        PLAIN = 4,    // no operand
        SSE = 5,      // scalar single: prefix (second byte, 0 for none), 0F, opcode
        EXTEND = 6    // 0F-prefixed widening load (movzx, movsx)
    };

    int myForm = PLAIN;
    uint8_t myOpcode = 0;
    uint8_t mySecond = 0;
    uint8_t myDigit = 0;
};

#endif
