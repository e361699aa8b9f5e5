#ifndef VONK_RetimeEarly_h
#define VONK_RetimeEarly_h

#include <vector>

class FM_Analysis;
class FM_Interp;

// The intervals of a motion-vector retime interpolated while the analysis
// still runs: when the analysis takes several pairs at once (lanes), the
// thread of a lane done with its pair interpolates that pair's interval
// while other lanes are still analysing theirs, each lane with an
// interpolation of its own set up like the pass's. Such an interval is
// made as the pass would make it (see FM_Interp::interpolateHere), so the
// pass leaves it out and only prints its line with the time it took. The
// vectors of a pair are final only once the analysis' order check kept
// them: an interval whose pair it analysed again is left to the pass, as
// is one whose early interpolation failed or reported anything (dropped
// without a word; the pass reports it as it would have). The threads of
// the lanes done with their pairs, and of those done with their intervals,
// help with the intervals still being made, so the lane that finishes last
// interpolates its interval too, helped by all the others. A lane lets go
// of its interpolation's memory on its own thread after every interval,
// while the others still work: its next interval is several on, with other
// frames.
class VONK_RetimeEarly
{
public:
    VONK_RetimeEarly() = default;
    ~VONK_RetimeEarly();
    VONK_RetimeEarly(const VONK_RetimeEarly &) = delete;
    VONK_RetimeEarly &operator=(const VONK_RetimeEarly &) = delete;

    // Hooks the analysis' lanes (lanes of them at most) up to
    // interpolations with the settings of pass, over the source frames
    // first..last. Main thread, before the analysis runs.
    void attach(FM_Analysis &analysis, const FM_Interp &pass, int lanes, int first, int last);
    // After every execute of the analysis: forgets the intervals of the
    // pairs its order check analysed again. Main thread.
    void checked(const FM_Analysis &analysis);
    // Marks the intervals done early in the pass's interpolation and lets
    // go of the lanes' interpolations. Main thread, after the analysis.
    void handOver(FM_Interp &pass);
    // Whether interval u was done early, and the seconds it took.
    bool doneEarly(int u, float &seconds) const;
    // Lets go of everything.
    void clear();

private:
    // On lane's thread, as soon as its pair is analysed.
    void pairDone(int pair, int lane);

    struct Interval
    {
        bool done = false;
        float seconds = 0.0f;
    };
    // Interval u's index in myIntervals, -1 outside the range.
    int indexOf(int u) const;
    // Interval u's record, null outside the range.
    Interval *at(int u);

    std::vector<FM_Interp *> myLanes;
    std::vector<Interval> myIntervals; // from the first source frame on
    int myFirst = 0;
};

#endif
