/*
 * Orders and compares contexts, and maps quality and reference kind codes to names and back. The
 * order uses grid keys for frames and exact scales, while equality allows a tolerance, so two
 * contexts that compare equal can still be separate keys in an ordered container. The name tables
 * are indexed directly by the enum codes of the class, so their order must follow those enums.
 */
#include "IM_Context.h"

#include <cstring>

namespace {

const float theTolerance = 0.00001f;

const char *const theQualityNames[] = {"low", "medium", "high"};
const char *const theReferenceKindNames[] = {"input", "output", "user_defined", "none"};

// N comes from the array argument, so a longer table is searched in full without a change here.
// The match is exact and case-sensitive: "medium" gives 1, "Medium" gives -1.
template <int N>
int
findName(const char *const (&names)[N], const char *name)
{
    if (!name)
        return -1;
    for (int i = 0; i < N; ++i)
        if (strcmp(names[i], name) == 0)
            return i;
    return -1;
}

bool
near(float a, float b)
{
    // A NaN difference fails both tests, so NaN is near nothing, not even itself.
    float d = a - b;
    return -theTolerance < d && d < theTolerance;
}

} // namespace

IM_Context::~IM_Context() = default;

bool
IM_Context::operator<(const IM_Context &other) const
{
    // Frames closer than the tolerance are not a transitive "equal", so keys
    // compare their frames snapped to the tolerance grid.
    // Equal frames have equal keys: the keys are only worked out for
    // frames that differ.
    if (float(myFrame) != float(other.myFrame))
    {
        int64_t frame = myFrame.getGridKey(), otherFrame = other.myFrame.getGridKey();
        if (frame != otherFrame)
            return frame < otherFrame;
    }
    if (myQuality != other.myQuality)
        return myQuality < other.myQuality;
    if (myReferenceIndex != other.myReferenceIndex)
        return unsigned(myReferenceIndex) < unsigned(other.myReferenceIndex);
    if (myReferenceKind != other.myReferenceKind)
        return myReferenceKind < other.myReferenceKind;
    if (myScaleX != other.myScaleX)
        return myScaleX < other.myScaleX;
    return myScaleY < other.myScaleY;
}

bool
IM_Context::operator==(const IM_Context &other) const
{
    // Scales of 1.0 and 1.000005 are equal here, although operator< puts one before the other.
    return myQuality == other.myQuality && myFrame.compare(other.myFrame) == 0 &&
           myReferenceIndex == other.myReferenceIndex &&
           myReferenceKind == other.myReferenceKind && near(myScaleX, other.myScaleX) &&
           near(myScaleY, other.myScaleY);
}

const char *
IM_Context::getQualityName(int quality)
{
    return quality >= LOW && quality <= HIGH ? theQualityNames[quality] : nullptr;
}

const char *
IM_Context::getReferenceKindName(int kind)
{
    return kind >= INPUT && kind <= NONE ? theReferenceKindNames[kind] : nullptr;
}

int
IM_Context::getQualityCode(const char *name)
{
    return findName(theQualityNames, name);
}

int
IM_Context::getReferenceKindCode(const char *name)
{
    return findName(theReferenceKindNames, name);
}
