#ifndef IM_PixmathInstruction_h
#define IM_PixmathInstruction_h

// One three-address instruction of a per-pixel expression program: a and b
// name the sources, c the destination or the jump target (-1 for none).
class IM_PixmathInstruction
{
public:
    enum Opcode : int
    {
        NOP = 0,
        BEGIN = 1,
        END = 2,
        MOVE = 3,
        SHIFT_RIGHT = 4,
        SHIFT_LEFT = 5,
        AND = 6,
        OR = 7,
        XOR = 8,
        NOT = 9,
        ADD = 10,
        SUB = 11,
        MUL = 12,
        DIV = 13,
        MOD = 14,
        NEGATE = 15,
        LOAD = 16,
        STORE = 17,
        PLACE = 19,
        JUMP = 20,
        JUMP_EQ = 21,
        JUMP_NE = 22,
        JUMP_GE = 23,
        JUMP_GT = 24,
        JUMP_LE = 25,
        JUMP_LT = 26,
        ARGUMENT = 27,
        CALL = 28,
        RETURN = 29
    };

    int myOpcode = NOP;
    int myA = -1;
    int myB = -1;
    int myC = -1;
};

#endif
