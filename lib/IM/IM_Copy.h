#ifndef IM_Copy_h
#define IM_Copy_h

#include "IM_UnaryLines.h"

// Copies a source into the window of a result of the same bit depth: all
// channels, a run of consecutive channels, or one source channel repeated
// into several result channels. Values are copied unchanged.
class IM_Copy : public IM_UnaryLines
{
public:
    IM_Copy() = default;
    ~IM_Copy() override;

    // count channels from source channel sourceOffset on into result
    // channels from resultOffset on; a negative count means every channel
    // of the result, from channel 0 of both images.
    void setChannels(int count, int sourceOffset, int resultOffset)
    {
        myCount = count;
        mySourceOffset = sourceOffset;
        myResultOffset = resultOffset;
    }
    // When on, the one source channel at the source offset is written into
    // each of the count result channels.
    void setReplicate(bool replicate) { myReplicate = replicate; }
    int getCount() const { return myCount; }
    int getSourceOffset() const { return mySourceOffset; }
    int getResultOffset() const { return myResultOffset; }
    bool getReplicate() const { return myReplicate; }

    // Fills the result's window from the source. False, nothing written,
    // for a missing image (IM error 2), a result window the source does not
    // hold (IM error 0), different depths (IM error 6), a channel run that
    // does not exist in both images (IM error 15, "Channel offsets") or an
    // undetermined depth (IM error 15, "Bit depth"). Images sharing pixel
    // memory succeed at once.
    bool execute(IM_Img *result, IM_Img *source);
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;

protected:
    // Resolves the channel run for these images; IM error 15 ("Channel
    // offsets") when it does not exist in both.
    bool checkRun(const IM_Img &result, const IM_Img &source) override;

private:
    // The band kernels, reading the run's channel run.
    struct Copied;

    int myCount = -1;
    int mySourceOffset = 0;
    int myResultOffset = 0;
    bool myReplicate = false;

    // The channel run of the run in progress, resolved from the settings.
    int myRunCount = 0;
    int myRunSourceOffset = 0;
    int myRunResultOffset = 0;
};

#endif
