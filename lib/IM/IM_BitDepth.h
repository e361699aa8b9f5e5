#ifndef IM_BitDepth_h
#define IM_BitDepth_h

#include <vector>

// The bit-depth code that selects the pixel type of an image:
//   0 unsigned 8-bit   "8_Bit"   "8 bit"
//   1 unsigned 16-bit  "16_Bit"  "16 bit"
//   2 32-bit float     "Float"   "Float"
//   3 not determined   "Unknown" "unknown"
// The first name of each code is its token (one word, for texts that are
// read back), the second its label (for descriptions shown to the user).
class IM_BitDepth
{
public:
    enum
    {
        UINT8 = 0,
        UINT16 = 1,
        FLOAT32 = 2,
        UNKNOWN = 3
    };

    // 1, 2 or 4 for the codes 0, 1, 2; 0 for any other code.
    static int getBytesPerChannel(int depth)
    {
        return depth == UINT8 ? 1 : depth == UINT16 ? 2 : depth == FLOAT32 ? 4 : 0;
    }
    // 8, 16 or 32 for the codes 0, 1, 2; 0 for any other code.
    static int getBitsPerChannel(int depth) { return 8 * getBytesPerChannel(depth); }
    // The label and the token of a code from 0 to 3; any other code is an
    // internal error that ends the program.
    static const char *getName(int depth);
    static const char *getToken(int depth);
    // The code whose token, or else whose label, is exactly the text; 3 for
    // a null text or one found in neither.
    static int fromName(const char *name);
    // Snaps every value onto the levels of an integer depth (NaN becomes 0);
    // float and undetermined depths leave the values unchanged.
    static void quantizeValues(int depth, std::vector<float> &values);
};

// True when every value lies strictly within 0.00001 of 0 (of 1); true for
// an empty vector.
bool IMisAllZero(const std::vector<float> &values);
bool IMisAllOne(const std::vector<float> &values);

#endif
