#ifndef UT_UserTime_h
#define UT_UserTime_h

#include "UT_Frame.h"

#include <vector>

class UT_CharString;

// How the user wants frame numbers shown and typed: as frames, seconds,
// film edge code (feet:frames) or time code (hours:minutes:seconds:frames).
// Frame 1 is time zero in every style but frames.
class UT_UserTime
{
public:
    enum
    {
        FRAMES = 0,
        SECONDS = 1,
        EDGECODE = 2,
        TIMECODE = 3
    };

    UT_UserTime() = default;
    ~UT_UserTime() = default;

    // Appends the frame as text in the current style.
    void format(const UT_Frame &frame, UT_CharString &out) const;
    // format() with the given setting, or as plain frames for null.
    static void formatFrame(const UT_UserTime *setting, const UT_Frame &frame,
                            UT_CharString &out);
    // Reads a text typed in the current style; frame is set only on success.
    bool parse(const char *text, UT_Frame &frame) const;

    // The ruler step for the frames start..end over the given number of
    // divisions; start and end are snapped to multiples of the step.
    void getTickSpacing(UT_Frame &start, UT_Frame &end, UT_Frame &step,
                        int divisions) const;

    // Sets the style from its token ("frames", "seconds", "edgecode",
    // "timecode"); false and no change for any other text.
    bool setStyle(const char *token);
    int getStyle() const { return myStyle; }
    float getFramesPerSecond() const { return myFPS; }
    float getFramesPerFoot() const { return myFPF; }
    const char *getStyleToken() const { return styleToken(myStyle); }
    const char *getStyleLabel() const { return styleLabel(myStyle); }
    // Null for a style not in the table.
    static const char *styleToken(int style);
    static const char *styleLabel(int style);

    bool operator==(const UT_UserTime &other) const;
    bool operator!=(const UT_UserTime &other) const { return !(*this == other); }

    // Appends the saved form: frames fps 24 fpf 16.
    void toString(UT_CharString &out) const;
    // Reads the words of the saved form. The style stays set even when a
    // later rate does not read.
    bool fromStrings(const std::vector<char *> &words);

private:
    int myStyle = FRAMES;
    float myFPS = 24.0f;
    float myFPF = 16.0f;
};

#endif
