/*
 * Walks the output frames once, records the curve's value at each and widens the range of source
 * frames as it goes, stopping at the first frame that fails; turning a source frame into frames
 * read is left to COP_RetimeRunner.
 */
#include "CAP_RetimeFrameMap.h"

#include "COP_RetimeRunner.h"
#include "FC_Curve.h"
#include "PRM_Parm.h"
#include "UT_Frame.h"

#include <algorithm>
#include <cmath>

namespace
{
int
nearest(double frame)
{
    return int(std::floor(frame + 0.5));
}
} // namespace

// After a failure the map keeps what was gathered up to that point, so use it only when this
// returns true. An end below the start returns true with an empty map.
bool
CAP_RetimeFrameMap::build(const PRM_Parm *curve, int start, int end, int sequenceFirst,
                          int sequenceLast, std::string &message)
{
    myPairs.clear();
    myFirstSource = myLastSource = 0;
    message.clear();
    for (int i = start; i <= end; ++i)
    {
        if (!curve)
        {
            message = "Couldn't find retiming parm";
            return false;
        }
        const std::string outOfCurve =
            "Output frame " + std::to_string(i) + " is out of range of the defined curve";
        // A curve without keys holds at every frame.
        if (const FC_Curve *keys = curve->getCurve(); keys && keys->getNumKeys() > 0)
        {
            // A last key at 99.6 rounds to 100, so output frame 100 is accepted and 101 is not.
            const int firstKey = nearest(double(keys->getKey(0).getTime()));
            const int lastKey = nearest(double(keys->getKey(keys->getNumKeys() - 1).getTime()));
            if (i < firstKey || i > lastKey)
            {
                message = outOfCurve;
                return false;
            }
        }
        float s = 0.0f;
        if (!curve->getFloat(s, UT_Frame(float(i))) || !std::isfinite(s))
        {
            message = outOfCurve;
            return false;
        }
        // Source frames 10.5, 8 and 9.25 in turn give the range 8 to 11; the first output frame
        // replaces the starting zeros, which would otherwise pull the minimum down to 0.
        const int below = int(std::floor(s)), above = int(std::ceil(s));
        myFirstSource = i == start ? below : std::min(myFirstSource, below);
        myLastSource = i == start ? above : std::max(myLastSource, above);
        if (sequenceFirst < sequenceLast &&
            (myLastSource > sequenceLast || myFirstSource < sequenceFirst))
        {
            message = "Output frame " + std::to_string(i) +
                      " is out of range for given source images ( " +
                      std::to_string(myFirstSource) + " to " + std::to_string(myLastSource) +
                      " )";
            return false;
        }
        myPairs.emplace_back(i, s);
    }
    return true;
}

void
CAP_RetimeFrameMap::averagingFrames(float source, int &below, int &above, float &mix)
{
    COP_RetimeRunner::averagingFrames(source, below, above, mix);
}

int
CAP_RetimeFrameMap::roundingFrame(float source)
{
    return COP_RetimeRunner::roundingFrame(source);
}
