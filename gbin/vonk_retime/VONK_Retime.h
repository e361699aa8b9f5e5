#ifndef VONK_Retime_h
#define VONK_Retime_h

#include "UT_CharString.h"
#include "VONK_Batch.h"

#include <memory>

class VONK_RetimeManager;

// The batch retimer: writes a new image sequence whose frames are taken
// from a source sequence along a retiming curve, by frame averaging, by
// frame rounding or by motion-vector interpolation. The settings come from
// a .retime file (the body of a retime node) or from the options, never
// from both. The work is the retime manager's.
//
// The entry makes the object with create, then: start, postStart, run, the
// main loop (when everything succeeded), deleteManager, stop (VONK_Batch).
class VONK_Retime : public VONK_Batch
{
public:
    // Codes of the retimer's own options.
    enum
    {
        OPT_START = 's',
        OPT_END = 'e',
        OPT_INPUT = 'i',
        OPT_OUTPUT = 'o',
        OPT_CURVE = 'C',
        OPT_FLOWMOTIC = 'c',
        OPT_OVERWRITE = 'O',
        OPT_QUALITY = 'q',
        OPT_AVERAGE = 'a',
        OPT_ROUND = 'r',
        OPT_MOTIONBLUR = 'm'
    };
    static const UT_GetOptEntry theOptions[];

    VONK_Retime();
    ~VONK_Retime() override;

    // The program object of the process (MCP's global); true when made.
    static bool create();
    static VONK_Retime *get();
    // Deletes the retime manager of the program object, if any.
    static void deleteManager();

    // Takes the retime file, checks the range, sets up the retime node and
    // starts the manager. False for a missing range, a retime file given
    // with settings, a retime file that cannot be read or no settings at
    // all (the usage).
    bool run();

    bool handleOption(int code) override;
    void printOptionHelp(UT_CharString &synopsis, UT_CharString &details) override;

    VONK_RetimeManager *getManager() const { return myManager.get(); }
    // True when the retime started and then failed.
    bool hasFailed() const;

    int getStart() const { return myStartFrame; }
    int getEnd() const { return myEndFrame; }
    int getOperation() const { return myOperation; }
    int getBreaking() const { return myBreaking; }
    float getSmoothness() const { return mySmoothness; }
    float getApertureIn() const { return myApertureIn; }
    float getApertureOut() const { return myApertureOut; }
    const UT_CharString &getVectorFile() const { return myVectorFile; }
    bool areParametersGiven() const { return myParametersGiven; }

private:
    // The option's argument followed by count more; false (the parser's
    // report, the usage) when the command line ends before them.
    bool takeValues(const char *option, const char *values[], int count);
    // Prints the message with the option's text and asks for the usage;
    // false.
    bool refuseValue(const char *format, const char *text);
    bool setParameters();

    UT_CharString myRetimeFile;
    int myStartFrame = -1;
    int myEndFrame = -1;
    bool myStartSet = false;
    bool myEndSet = false;
    UT_CharString myInputFrames;
    UT_CharString myOutputFrames;
    UT_CharString myVectorFile;
    UT_CharString myCurve;
    int myOperation = -1;
    int myBreaking = 2;
    float mySmoothness = 0.0f;
    bool myHighQuality = false;
    bool myOverwrite = false;
    bool myMotionBlur = false;
    float myApertureIn = 0.0f;
    float myApertureOut = 0.0f;
    bool myParametersGiven = false;
    std::unique_ptr<VONK_RetimeManager> myManager;
};

#endif
