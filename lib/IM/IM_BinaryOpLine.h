#ifndef IM_BinaryOpLine_h
#define IM_BinaryOpLine_h

#include <cstddef>

// The line worker of a two-input operation (IM_BinaryOp): computes one
// result line from one line of each input. Lines are addressed by their
// first pixel and hold width pixels of interleaved samples; each channel
// count steps through its own line. An absent input has a null line and a
// channel count of 0. One worker serves every band of a run at once, so
// process only reads the worker; what it needs to write between calls
// lives in the scratch storage of its band.
class IM_BinaryOpLine
{
public:
    IM_BinaryOpLine() = default;
    IM_BinaryOpLine(const IM_BinaryOpLine &) = delete;
    IM_BinaryOpLine &operator=(const IM_BinaryOpLine &) = delete;
    virtual ~IM_BinaryOpLine() = default;

    // The bytes of scratch storage a band of lines this wide needs (0, the
    // default: none). The framework allocates it once per band, aligned
    // for any sample type, and hands it to every process call of the band.
    virtual size_t getScratchSize(int width, int resultChannels) const;
    virtual void process(void *result, const void *a, const void *b, int width,
                         int resultChannels, int channelsA, int channelsB,
                         void *scratch) const = 0;
};

#endif
