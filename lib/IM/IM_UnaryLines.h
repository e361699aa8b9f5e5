#ifndef IM_UnaryLines_h
#define IM_UnaryLines_h

#include "IM_Img.h"
#include "IM_Unary.h"

#include <limits>
#include <memory>

// The one base of one-input operations that compute each result line from
// the source line at the same place. An operation declares what its run
// needs of its images (Rules) and supplies one typed kernel table (see
// IM_DepthTable); the base makes the one preparation (the checks, its own
// settings' check, the source matched to the result window), picks the
// kernel by the images' depth once per run, and runs the worker bands,
// reading the abort flag before every line.
//
// A kernel is either a line kernel, called once per line, or a band
// kernel, called once per band with the band's lines to take one after the
// other from a Band (which reads the abort flag before each line it
// gives). A band kernel keeps what it prepares for its pixel type (a table,
// a standard) across the lines of its band.
class IM_UnaryLines : public IM_Unary
{
public:
    // What a run needs of its result and source.
    struct Rules
    {
        // The channel count both images must have; 0 for any count, the
        // same in both. With channelsOfResultOnly, the count the result
        // alone must have, 0 too.
        int channels = 0;
        // The least count of the source (IM error 10, the source named),
        // whether or not the images must have the same count: with any
        // count, checked after the images' depths; with minChannelsFirst
        // in any case.
        int minChannels = 0;
        // True when a missing source is an error; otherwise the result is
        // its own source (in place).
        bool sourceRequired = false;
        // True when the source must hold the result window, the lines read
        // at the same place; otherwise the operation's sourcePart gives
        // the image the kernel reads.
        bool sourceCoversResult = true;
        // The names the errors give the images.
        const char *resultName = "result";
        const char *sourceName = "source";
        // With any count, different counts name the source first.
        bool channelsNamedSourceFirst = false;
        // False when the images may have different channel counts (the
        // operation's checkRun then checks them).
        bool sameChannels = true;
        // When set, a result window the source does not hold is IM error 0
        // with this text instead of IM error 5.
        const char *notInsideText = nullptr;
        // True when images sharing pixel memory leave nothing to do: the
        // run then succeeds at once, after the images' null checks.
        bool sharedDataDone = false;
        // A depth code the result must have whatever the source's (IM
        // error 9); by default the result has the source's depth. The
        // kernel goes by the source's depth.
        int resultDepth = -1;
        // True when the result may have any determined depth.
        bool anyDepth = false;
        // True when an empty result window leaves nothing to do.
        bool emptyWindowDone = false;
        // True for an operation that writes its result from nothing of its
        // inputs (a fill): the result is its own source whatever is given.
        bool resultIsSource = false;
        // True when a missing source is reported before a missing result.
        bool sourceCheckedFirst = false;
        // With a resultDepth: true when the source must have it too (IM
        // error 6, after the result's IM error 9).
        bool sourceDepthToo = false;
        // True when different depths name the source first.
        bool depthNamedSourceFirst = false;
        // The names the depth and the channel errors give the images, when
        // not the ones above (null).
        const char *depthResultName = nullptr;
        const char *depthSourceName = nullptr;
        const char *channelsResultName = nullptr;
        const char *channelsSourceName = nullptr;
        // With a source that need not cover the result window: true when
        // the result outside the source's window takes the source's
        // backing colour and the kernel runs over the rest of the result
        // only (nothing more when they do not overlap).
        bool backingOutsideSource = false;
        // True when the lines run in one band on the calling thread, from
        // the highest down: for an operation whose lines may read what its
        // earlier lines wrote.
        bool callingThread = false;
        // When set, the channel count the source must have (IM error 10,
        // the source named, a missing source having none), whatever the
        // result's: for an input of an operation of more inputs that reads
        // it as a mask or a matte.
        int sourceChannels = 0;
        // A depth code the source must have whatever the result's (IM
        // error 9, the source named): an input that is an accumulator.
        int sourceDepth = -1;
        // True when the source must have the result's size (IM error 3),
        // and its offset (IM error 4): two inputs of one frame's place.
        bool sameSize = false;
        bool sameOffset = false;
        // With sourceChannels: the other count the source may have (IM
        // error 11 when it has neither).
        int sourceChannelsOr = 0;
        // With any count: the least count of the result (IM error 10, the
        // result named).
        int resultMinChannels = 0;
        // When set: the result's channels past this count are read from
        // the source's same channels, so a result of more needs at least
        // as many in the source (IM error 8).
        int sourceChannelsPast = 0;
        // When set: the result writes this many channels of its own and
        // the rest from the source's same channels, so it has the source's
        // count, or this count for a source of no more (IM error 8).
        int sameChannelsFrom = 0;
        // When set, a window the source must hold (IM error 5, the result
        // and the source named) where the kernel reads it elsewhere than
        // under the result window: a mirrored or turned window, a field's
        // lines, the result window of a filter reading around it. It is
        // checked even in place; an empty window is held by no image.
        const IM_Region *sourceHolds = nullptr;
        // With sourceHolds: the window taken as the source's for that
        // check, when not its own (two fields stacked into one frame).
        const IM_Region *sourceExtent = nullptr;
        // True when minChannels is checked before the source's presence
        // and the other rules, a missing source having none (IM error 10):
        // an input read by channel index.
        bool minChannelsFirst = false;
        // True when channels is the count of the result alone, checked
        // before anything else, a missing result having none (IM error 10,
        // the result named), whatever the source's: one channel per entry
        // of a list.
        bool channelsOfResultOnly = false;
    };

    // The lines (or, for an operation whose bands are columns, the
    // columns, or for a pass the units it runs over) of one band, from the
    // highest down.
    class Band
    {
    public:
        Band(IM_Img *result, const IM_Img *source, int lastLine, int firstLine);
        // From the highest again, for a kernel that walks its band more
        // than once (a block of rows at a time).
        void restart() { myLine = myLastLine; }
        // The next line's result and source memory; false at the end of the
        // band or when the run is aborted (aborted() then tells).
        bool next(void *&result, const void *&source)
        {
            if (myLine < myFirstLine)
                return false;
            if (isAborted())
            {
                myAborted = true;
                return false;
            }
            result = myResult->getLineAddr(myLine);
            source = mySource->getLineAddr(myLine);
            --myLine;
            return true;
        }
        // The next line's number, for a kernel that reads other places of
        // the source; false as next answers.
        bool next(int &line)
        {
            if (myLine < myFirstLine)
                return false;
            if (isAborted())
            {
                myAborted = true;
                return false;
            }
            line = myLine--;
            return true;
        }
        // The band's highest and lowest line, for a kernel that prepares
        // what the whole band needs before it takes the lines.
        int getLastLine() const { return myLastLine; }
        int getFirstLine() const { return myFirstLine; }
        int getWidth() const { return myWidth; }
        int getChannels() const { return myChannels; }
        IM_Img *getResult() const { return myResult; }
        const IM_Img *getSource() const { return mySource; }
        bool aborted() const { return myAborted; }

    private:
        IM_Img *myResult;
        const IM_Img *mySource;
        int myLine;
        int myLastLine;
        int myFirstLine;
        int myWidth;
        int myChannels;
        bool myAborted = false;
    };

    // A line kernel: width pixels of the source line into the result line.
    // It reads each source pixel whole before it writes the result pixel,
    // so the two lines may be the same memory.
    using Line = void (*)(void *result, const void *source, int width);
    // A band kernel of the operation: false when the band fails.
    using BandKernel = bool (*)(const IM_UnaryLines &op, Band &band);

    IM_UnaryLines() = default;
    ~IM_UnaryLines() override;

    // Calls the kernel of the run over the band.
    bool processLines(int lastLine, int firstLine) override;
    // For an operation that runs together (canRunTogether): the one
    // preparation of a run with the rules of getRunRules (the run's source
    // becoming the part under the result window), and the band kernel of
    // getRunBands by the source's depth over lines of a started run (IM
    // error 2 for an image without pixels).
    bool startRun(IM_OpRun &run) override;
    bool processRun(const IM_OpRun &run, int lastLine, int firstLine) override;

    // The images' checks of the one preparation, for a family that cuts
    // its result into parts of its own (the neighbourhood filters, by
    // where source and mask hold data) and runs them itself: false, the
    // error added, where runLines fails before it asks the operation's
    // settings (see runLines); done set when the run has nothing to do.
    // The source is the one the run reads (the result for an operation in
    // place).
    static bool checkRules(const IM_Img *result, const IM_Img *source, const Rules &rules,
                           bool &done);

    // checkRules after the source became the result where the rules make
    // it so (an operation in place, a fill): for a family layer whose runs
    // are no lines of this base (the masked operations, which split their
    // result into parts).
    static bool checkImages(IM_Img *result, IM_Img *&source, const Rules &rules, bool &done);
    // The rules of an input of an operation of two or three inputs
    // (IM_Binary, IM_Trinary check each input against the result by rules
    // of its own) named so that must be there (or, not required, may be
    // absent), with the result, of a determined depth; its depth and
    // channels otherwise free, and its window anywhere.
    static Rules inputRules(const char *name, bool required);
    // The rules of a source read around the result (a filter, a
    // resampling): it must be there and need not hold the result window;
    // the images named so.
    static Rules readAround(const char *resultName, const char *sourceName);
    // For an image whose channels a run reads beyond what its rules say (a
    // keyer's foreground and background, a kernel image, a result of no
    // more channels than its inputs give): true when the image has from
    // least to most channels; otherwise false with IM error 10 naming it,
    // which needs most channels when it has more, least when it has fewer
    // (a missing image having none).
    static bool checkChannelCount(const char *name, const IM_Img *image, int least,
                                  int most = std::numeric_limits<int>::max());
    // For a setting that picks the channel a run reads of an image (a
    // mask's channel, a source channel read as an index): true when the
    // image has that channel; otherwise false with IM error 10 naming it,
    // which needs the channel's number plus one, or 1 when none is picked
    // (a channel below 0, always refused).
    static bool checkChannelPicked(const char *name, const IM_Img *image, int channel);

protected:
    // The one preparation and run: checks the images against the rules,
    // then the operation's settings (checkRun), then runs the kernel
    // of lines[depth] (or bands[depth]) over the result window, reading the
    // source (the result itself when null and the rules allow it). False,
    // nothing written, for a missing result or required source (IM error
    // 2), different depths (IM error 6), images of other channels than the
    // rules' count (IM error 10, the result named first) or of different
    // counts (IM error 8), a source under the least count (IM error 10), a
    // window the source does not hold (IM error 5), an undetermined depth
    // (IM error 15, "Bit depth") or settings refused. Without a table only
    // the checks are made: true when they pass, nothing written.
    bool runLines(IM_Img *result, IM_Img *source, const Rules &rules, const Line *lines);
    bool runLines(IM_Img *result, IM_Img *source, const Rules &rules, const BandKernel *bands);
    // The rules of exactly that many channels, in place allowed.
    bool runLines(IM_Img *result, IM_Img *source, int channels, const Line *lines);
    // The box of the result from the same box of the source, its rows
    // copied as they are, with the rules' checks of the box's images (the
    // source holding the box); false, the error added, when they fail or
    // the run is aborted.
    bool copyBox(IM_Img *result, IM_Img *source, const IM_Region &box, const Rules &rules);
    // For an operation whose bands are not result lines (columns): the
    // band kernel of the run over units lastUnit down to firstUnit.
    bool runBand(int lastUnit, int firstUnit);
    // True when the operation's own settings can run on these images
    // (keeping what the run needs of them in its per-run fields); otherwise
    // false with the error added. Called after the images' checks; true by
    // default.
    virtual bool checkRun(const IM_Img &result, const IM_Img &source);
    // startRun with those rules.
    bool startLines(IM_OpRun &run, const Rules &rules);
    // The rules and band kernels of the runs of an operation that runs
    // together; none by default (startRun then fails).
    virtual bool getRunRules(Rules &rules) const;
    virtual const BandKernel *getRunBands() const;
    // For rules whose source need not cover the result window: the image
    // the kernel reads for that result, the source itself or an image made
    // into made (the error added and null when it cannot be). The source
    // itself by default.
    virtual IM_Img *sourcePart(IM_Img *result, IM_Img *source,
                               std::unique_ptr<IM_Img> &made);
    // For an operation that reads a further image beside its source (a
    // map, a vector image) or needs more of its result than the rules say:
    // true when the image exists with that many channels (IM error 10
    // otherwise, naming it) and, with a depth code given, that depth (IM
    // error 9), without one a determined depth (IM error 15). For
    // checkRun.
    static bool checkImage(const char *name, const IM_Img *image, int channels, int depth = -1);
    // For a run of more than one pass (an iterative solve, tables made
    // before the lines): the band kernel pass over units lastUnit down to
    // firstUnit, run by the operations' one runner (runUnitBands). With a
    // result, the units are its lines, cut into one band per worker as
    // the run's lines are; without one (the rows of a table or a lattice)
    // they are cut into pieces whose edges depend on the range alone. Each
    // band shows result and source (either may be null, the band then only
    // giving its units through next(int &)), and reads the abort flag
    // before each unit it gives. False when a band fails or the run is
    // aborted. On the thread of the run, after its checks.
    bool runPass(IM_Img *result, const IM_Img *source, int lastUnit, int firstUnit,
                 BandKernel pass);
    // For an operation that reads an image beside its source at the same
    // places (a matte, a clean plate), from its checkRun: false, the error
    // added, when image does not hold the result window (IM error 5) or
    // has another depth than the result (IM error 6), the result named
    // resultName and the image name; otherwise beside is the image or the
    // part of it under the result window, kept until releaseBeside (null,
    // and true, for a missing image: an optional one not given).
    bool matchBeside(const IM_Img &result, IM_Img *image, const char *resultName,
                     const char *name, IM_Img *&beside);
    // Releases what matchBeside made of image and clears beside.
    static void releaseBeside(const IM_Img *image, IM_Img *&beside);
    // For images read beside the source that need not hold the result
    // window (a plate the operation crops with it, a background keyed over
    // the result's span), from its checkRun: false with IM error 6, the
    // first named first, when the two images' depths differ.
    bool checkBesideDepth(const IM_Img &first, const char *firstName, const IM_Img &second,
                          const char *secondName);

private:
    // False when the run fails; done set when it has nothing to do.
    bool prepareRun(IM_Img *result, IM_Img *&source, const Rules &rules, bool &done);
    bool runKernel(IM_Img *result, IM_Img *source, const Rules &rules);
    // The bands of the kernel over the result, from input, as the rules
    // run them.
    bool runKernelBands(IM_Img *result, IM_Img *input, const Rules &rules);

    // The kernel of the current run; only the thread running it writes it.
    Line myLine = nullptr;
    BandKernel myBand = nullptr;
};

#endif
