#ifndef IS_ImgSourceDisk_h
#define IS_ImgSourceDisk_h

#include "IM_ImgDesc.h"
#include "IS_ImgSource.h"
#include "UT_CharString.h"
#include "UT_Frame.h"

class IM_Read;
class PI_FileMgr;
class PI_Metadata;

// The images of a file or a numbered sequence, read through a file
// manager. One reading operation serves every query and request of one
// frame; another frame opens the file anew, trying the format that read the
// last one first. Reads are scaled on the fly, so a thumbnail reads only
// the pixels it needs. A file that cannot be found or opened makes every
// query answer false and buildSteps build nothing.
class IS_ImgSourceDisk : public IS_ImgSource
{
public:
    // The metadata record (it carries a sequence's frame range) is copied.
    IS_ImgSourceDisk(const char *fileManager, const char *fileName, PI_Metadata *metadata);
    ~IS_ImgSourceDisk() override;

    const char *getName() const override;
    // Read errors are not reported.
    bool getImageDesc(IM_ImgDesc &desc, const IM_Context &context) override;
    // The unscaled data window's size.
    bool getImageSize(int &width, int &height, const IM_Context &context) override;
    // The metadata's image range, or frame 1 alone; false without metadata.
    bool getFrameRange(UT_FrameRange &range, int referenceKind, int referenceIndex) override;
    // The reader as a step without inputs, scaling while it reads when the
    // context's scale changes the window: filtered at high quality, point
    // sampled otherwise.
    EXEC_ProcessNode *buildSteps(const IM_Context &context, EXEC_ProcessList *list) override;

    // Null while no reader is open.
    const char *getFileMgrName() const;
    const char *getFileName() const;
    PI_Metadata *getReaderMetadata() const;
    const char *getFormatName() const;

private:
    // The reader of the frame, opened when needed; null when the file
    // cannot be found or read.
    IM_Read *openReader(const UT_Frame &frame);
    void releaseReader();

    PI_FileMgr *myFileMgr;
    UT_CharString myFileName;
    PI_Metadata *myMetadata;
    IM_Read *myReader = nullptr;
    UT_CharString myFormatName;
    IM_ImgDesc myDesc;
    UT_Frame myLastFrame = UT_Frame(1.0f);
    // The reader was told to scale, and must be told when it no longer
    // should.
    bool myScaled = false;
};

#endif
