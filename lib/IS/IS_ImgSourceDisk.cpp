/*
 * Serves image descriptions, sizes and read steps from one cached reader. getImageDesc,
 * getImageSize and buildSteps all go through openReader, which keeps the reader while the frame
 * stays the same and otherwise replaces it, refreshing myDesc and myFormatName. The scale is not
 * part of that cache: buildSteps sets it on the shared reader for each request, and myScaled
 * remembers whether it has to be undone. The frame range comes from the cloned metadata alone.
 */
#include "IS_ImgSourceDisk.h"

#include "EXEC_ProcessList.h"
#include "IM_Context.h"
#include "IM_Read.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_FrameRange.h"
#include "UT_Matrix3.h"

IS_ImgSourceDisk::IS_ImgSourceDisk(const char *fileManager, const char *fileName,
                                   PI_Metadata *metadata)
    : myFileMgr(new PI_FileMgr(fileManager)), myFileName(fileName),
      myMetadata(metadata ? fpiCloneMetadata(metadata) : nullptr)
{
}

IS_ImgSourceDisk::~IS_ImgSourceDisk()
{
    releaseReader();
    if (myMetadata)
        fpiDeleteMetadata(myMetadata);
    delete myFileMgr;
}

const char *
IS_ImgSourceDisk::getName() const
{
    return myFileName.buffer() ? myFileName.buffer() : "";
}

void
IS_ImgSourceDisk::releaseReader()
{
    IM_Op::decRef(myReader);
    myReader = nullptr;
    myScaled = false;
}

IM_Read *
IS_ImgSourceDisk::openReader(const UT_Frame &frame)
{
    if (!myFileMgr || !myFileMgr->getName())
        return nullptr;
    // myLastFrame counts only while a reader is open, so a frame that failed to open is tried
    // again on the next call.
    if (myReader && frame.compare(myLastFrame) == 0)
        return myReader;
    releaseReader();
    PI_Metadata *file = myFileMgr->getMetadata(getName(), float(frame));
    if (!file)
        return nullptr;
    auto *reader = new IM_Read;
    reader->setFile(file, myFileMgr->getName());
    reader->setFrame(float(frame));
    // The format name outlives releaseReader, which is how the next frame starts with the format
    // that worked before.
    if (!myFormatName.isEmpty())
        reader->setFormatName(myFormatName.buffer());
    if (reader->prepare())
    {
        myReader = reader;
        myLastFrame = frame;
        myDesc = reader->getImgDesc();
        myFormatName = reader->getFormatName();
    }
    else
        IM_Op::decRef(reader);
    // The record is deleted whether or not prepare succeeded. After a failure myReader is still
    // null from releaseReader, so null is returned.
    fpiDeleteMetadata(file);
    return myReader;
}

bool
IS_ImgSourceDisk::getImageDesc(IM_ImgDesc &desc, const IM_Context &context)
{
    // Errors go to a local list that is thrown away, so a mere query leaves no messages behind;
    // buildSteps lets them through to the caller's list.
    UT_ErrorList discarded;
    UT_ErrorMgr::get()->pushErrorList(&discarded);
    bool ok = openReader(context.getFrame()) != nullptr;
    UT_ErrorMgr::get()->popErrorList();
    if (ok)
        desc = myDesc;
    return ok;
}

bool
IS_ImgSourceDisk::getImageSize(int &width, int &height, const IM_Context &context)
{
    if (!openReader(context.getFrame()))
        return false;
    width = myDesc.getWindow().getWidth();
    height = myDesc.getWindow().getHeight();
    return true;
}

bool
IS_ImgSourceDisk::getFrameRange(UT_FrameRange &range, int, int)
{
    if (!myMetadata)
        return false;
    int start = 0, end = 0;
    // Both ends must be known; if either is absent, the range falls back to frame 1 alone.
    if (fpiGetImageRangeStart(myMetadata, &start) && fpiGetImageRangeEnd(myMetadata, &end))
        range.setStartEnd(UT_Frame(float(start)), UT_Frame(float(end)));
    else
        range.setStartEnd(UT_Frame(1.0f), UT_Frame(1.0f));
    return true;
}

EXEC_ProcessNode *
IS_ImgSourceDisk::buildSteps(const IM_Context &context, EXEC_ProcessList *list)
{
    if (!list)
        return nullptr;
    IM_Read *reader = openReader(context.getFrame());
    if (!reader)
        return nullptr;
    UT_Matrix3 matrix;
    matrix.scale(context.getScaleX(), context.getScaleY());
    // Compares windows rather than scale factors: at scale 0.5 a window of 1920 by 1080 maps to
    // 960 by 540 and the reader is told to scale, while at scale 1 it is unchanged.
    IM_Region mapped = myDesc.getWindow();
    mapped.transform(matrix);
    if (mapped != myDesc.getWindow())
    {
        reader->setScaleKind(context.isHighQuality() ? 2 : 0);
        reader->setScaleMatrix(matrix);
        myScaled = true;
    }
    else if (myScaled)
    {
        // The reader is reused: a full-size read after a scaled one.
        reader->setScaleKind(0);
        reader->setScaleMatrix(UT_Matrix3());
        myScaled = false;
    }
    return list->addOp(reader);
}

const char *
IS_ImgSourceDisk::getFileMgrName() const
{
    return myReader && myFileMgr ? myFileMgr->getName() : nullptr;
}

const char *
IS_ImgSourceDisk::getFileName() const
{
    return myReader ? getName() : nullptr;
}

PI_Metadata *
IS_ImgSourceDisk::getReaderMetadata() const
{
    return myReader ? myReader->getFileMetadata() : nullptr;
}

const char *
IS_ImgSourceDisk::getFormatName() const
{
    return myReader ? myFormatName.buffer() : nullptr;
}
