#ifndef IM_Context_h
#define IM_Context_h

#include "UT_Frame.h"

// The conditions under which an image is wanted: frame, quality, the node
// input or output concerned and the resolution scale. Caches key their
// entries by context (operator<, a strict weak order: frames are compared
// on a 0.00001 grid, scales exactly) and check validity by equality
// (frames and scales within 0.00001).
class IM_Context
{
public:
    // Qualities.
    enum
    {
        LOW = 0,
        MEDIUM = 1,
        HIGH = 2
    };
    // Reference kinds.
    enum
    {
        INPUT = 0,
        OUTPUT = 1,
        USER_DEFINED = 2,
        NONE = 3
    };

    IM_Context() = default;
    explicit IM_Context(const UT_Frame &frame) : myFrame(frame) {}
    IM_Context(const IM_Context &other) = default;
    IM_Context &operator=(const IM_Context &other) = default;
    virtual ~IM_Context();

    int getQuality() const { return myQuality; }
    const UT_Frame &getFrame() const { return myFrame; }
    int getReferenceIndex() const { return myReferenceIndex; }
    int getReferenceKind() const { return myReferenceKind; }
    float getScaleX() const { return myScaleX; }
    float getScaleY() const { return myScaleY; }
    void setQuality(int quality) { myQuality = quality; }
    void setFrame(const UT_Frame &frame) { myFrame = frame; }
    void setReferenceIndex(int index) { myReferenceIndex = index; }
    void setReferenceKind(int kind) { myReferenceKind = kind; }
    void setScale(float x, float y)
    {
        myScaleX = x;
        myScaleY = y;
    }
    bool isLowQuality() const { return myQuality == LOW; }
    bool isMediumQuality() const { return myQuality == MEDIUM; }
    bool isHighQuality() const { return myQuality == HIGH; }

    // First difference decides: frame, quality, reference index (unsigned,
    // so -1 sorts last), reference kind, x scale, y scale.
    bool operator<(const IM_Context &other) const;
    bool operator==(const IM_Context &other) const;
    bool operator!=(const IM_Context &other) const { return !(*this == other); }

    // The names of qualities ("low", "medium", "high") and reference kinds
    // ("input", "output", "user_defined", "none"); null for another code.
    static const char *getQualityName(int quality);
    static const char *getReferenceKindName(int kind);
    // The code of a name, -1 when there is none.
    static int getQualityCode(const char *name);
    static int getReferenceKindCode(const char *name);

private:
    int myQuality = HIGH;
    UT_Frame myFrame = UT_Frame(1.0f);
    int myReferenceIndex = 0;
    int myReferenceKind = OUTPUT;
    float myScaleX = 1.0f;
    float myScaleY = 1.0f;
};

#endif
