#ifndef IM_PixmathToken_h
#define IM_PixmathToken_h

// The token codes of the per-pixel expression scanner, which are also the
// kinds of the parse-tree nodes. 0 is the end of the input and a
// one-character token (or node kind) has its character's code; the codes
// the scanner never returns only name tree nodes.
struct IM_PixmathToken
{
    enum : int
    {
        ABS = 257,
        ADD = 258,
        AND = 259,
        ANGLE = 260,
        ATAN = 261,
        CLAMP = 262,
        COS = 263,
        EQ = 265,
        GE = 266,
        HYPOT = 267,
        LE = 268,
        LOG = 269,
        MAX = 270,
        MIN = 271,
        NE = 272,
        ASSIGN = 273,
        OR = 274,
        POWER = 275,
        PRM = 276,
        RAND = 277,
        SIGN = 278,
        SIN = 279,
        SQRT = 280,
        TAN = 281,
        ASIN = 282,
        ACOS = 283,
        ATAN2 = 284,
        BETWEEN = 285,
        DEG = 286,
        RAD = 287,
        ROUND = 288,
        IF = 289,
        POW = 290,
        WRAP = 291,
        SUBTRACT = 292,
        ODD = 293,
        EVEN = 294,
        SCALE_X = 295,
        SCALE_Y = 296,
        CONTAINS = 297,
        RADIUS = 298,
        MAX_RADIUS = 299,
        PIXEL = 301,
        COORDS = 302,
        FCOORDS = 303,
        STRAY = 305,
        STRING = 306,
        INTEGER = 308,
        FLOAT = 309
    };
};

#endif
