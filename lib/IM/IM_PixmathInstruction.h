#ifndef IM_PixmathInstruction_h
#define IM_PixmathInstruction_h

// One three-address instruction of a per-pixel expression program: a and b
// name the sources, c the destination or the jump target (-1 for none).
//
// CALL names the routine in a, its argument count in b and the result in
// c. The pixel instructions GET_PIXEL, BILINEAR and SET_PIXEL name the
// image records of the run (an IM_PixmathImages pointer) in a, the
// channel type in b and the result in c (-1 for SET_PIXEL); like a call,
// each is followed by its four ARGUMENTs: image, x, y, channel for the
// reads, x, y, channel, value for SET_PIXEL.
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
        RETURN = 29,
        GET_PIXEL = 30,
        BILINEAR = 31,
        SET_PIXEL = 32
    };

    int myOpcode = NOP;
    int myA = -1;
    int myB = -1;
    int myC = -1;
};

#endif
