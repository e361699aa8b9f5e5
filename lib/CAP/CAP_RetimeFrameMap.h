#ifndef CAP_RetimeFrameMap_h
#define CAP_RetimeFrameMap_h

#include <string>
#include <utility>
#include <vector>

class PRM_Parm;

// The frame map of one retime: for each output frame from Start to End the
// source frame the retiming curve gives there, with the range of source
// frames the retime reads (the floor of the least and the ceiling of the
// greatest source frame over every output frame, so that a decreasing or
// wandering curve is checked and analysed over the frames it really
// reads), and how frame averaging and frame rounding turn a source frame
// into frames read.
class CAP_RetimeFrameMap
{
public:
    // Fills the map for the output frames; false with the message of the
    // first output frame that fails: no curve, a frame outside the curve's
    // first and last keys (each rounded to the nearest frame), or source
    // frames outside the source sequence's first to last frame (checked
    // only when the first is below the last).
    bool build(const PRM_Parm *curve, int start, int end, int sequenceFirst, int sequenceLast,
               std::string &message);

    const std::vector<std::pair<int, float>> &getPairs() const { return myPairs; }
    int getFirstSource() const { return myFirstSource; }
    int getLastSource() const { return myLastSource; }

    // Frame averaging: the frames below and above the source frame and the
    // mix of the second (12.25 mixes 12 and 13 by 0.25).
    static void averagingFrames(float source, int &below, int &above, float &mix);
    // Frame rounding: the nearest frame, halves up (12.5 reads 13).
    static int roundingFrame(float source);

private:
    std::vector<std::pair<int, float>> myPairs;
    int myFirstSource = 0;
    int myLastSource = 0;
};

#endif
