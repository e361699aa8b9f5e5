#include "IM_Write.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_StraightAlpha.h"
#include "OS_File.h"
#include "OS_Printf.h"
#include "PI_EvalContext.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_ImageReader.h"
#include "PI_Metadata.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace
{
// Buffers for the names read back from a metadata record.
const int theNameSize = 2048;
const int theFormatSize = 256;

// True when the file manager knows the file.
bool
fileExists(PI_FileMgr &fm, const char *name)
{
    PI_Metadata *info = fm.getFileInfo(name);
    fpiDeleteMetadata(info);
    return info != nullptr;
}
// While it lives, what the format plug-in reports about the file names
// the target instead of the temporary name the image is written under: a
// user looks for the file they asked for, and the temporary one is gone.
class TargetNames
{
public:
    TargetNames(bool usesTemp, const UT_CharString &temp, const UT_CharString &target)
        : myMgr(usesTemp && !temp.isEmpty() && !target.isEmpty() ? UT_ErrorMgr::get()
                                                                    : nullptr),
          myTemp(temp.buffer() ? temp.buffer() : ""),
          myTarget(target.buffer() ? target.buffer() : "")
    {
        if (myMgr)
            myMgr->pushErrorList(&myList);
    }
    ~TargetNames()
    {
        if (!myMgr)
            return;
        myMgr->popErrorList();
        for (int i = 0; i < myList.getNumErrors(); ++i)
        {
            const UT_Error *e = myList.getError(i);
            UT_CharString message;
            e->getMessage(message);
            std::string text = message.buffer() ? message.buffer() : "";
            for (size_t at = text.find(myTemp); at != std::string::npos;
                 at = text.find(myTemp, at + myTarget.size()))
                text.replace(at, myTemp.size(), myTarget);
            switch (e->getSeverity())
            {
            case UT_Error::MESSAGE: myMgr->addCommonMessage<UT_COMMON_TEXT>(text.c_str()); break;
            case UT_Error::WARNING: myMgr->addCommonWarning<UT_COMMON_TEXT>(text.c_str()); break;
            case UT_Error::FATAL: myMgr->addCommonFatal<UT_COMMON_TEXT>(text.c_str()); break;
            default: myMgr->addCommonAbort<UT_COMMON_TEXT>(text.c_str()); break;
            }
        }
    }
    TargetNames(const TargetNames &) = delete;
    TargetNames &operator=(const TargetNames &) = delete;

private:
    UT_ErrorMgr *myMgr;
    std::string myTemp;
    std::string myTarget;
    UT_ErrorList myList;
};
} // namespace

IM_Write::IM_Write() = default;

IM_Write::~IM_Write()
{
    // An unfinished file is closed and removed; a reserved temporary name
    // that was never renamed is removed too.
    if (myWriter)
        finish(false);
    dropTemporary();
    delete myContext;
    fpiDeleteMetadata(myFile);
}

bool
IM_Write::setFile(PI_Metadata *file, const char *fileMgrName)
{
    if (fileMgrName)
        myFileMgrName = fileMgrName;
    if (myFileMgrName.isEmpty() || !file)
        return false;
    dropTemporary();
    fpiDeleteMetadata(myFile);
    myFile = fpiCloneMetadata(file);
    if (!myFile)
        return false;
    char name[theNameSize];
    if (!fpiGetFilename(myFile, name, theNameSize))
        return true;
    return prepareTarget(name, false);
}

bool
IM_Write::setFileName(const char *file, const char *format, const char *fileMgrName)
{
    if (fileMgrName)
        myFileMgrName = fileMgrName;
    if (!file || !*file || !format || !*format || myFileMgrName.isEmpty())
        return false;
    dropTemporary();
    if (!myFile)
        myFile = fpiCreateMetadata();
    if (!myFile)
        return false;
    if (!prepareTarget(file, true))
        return false;
    return myFile->setImageFormat(format);
}

bool
IM_Write::prepareTarget(const char *given, bool useName)
{
    // An output path that is a symbolic link is written through: the new
    // file is made beside the file the link names and renamed over that
    // file, and the link stays.
    UT_CharString resolved;
    const char *name = given && OSresolveLink(given, resolved) ? resolved.buffer() : given;
    // An image is a regular file: a device or a FIFO at the path would take
    // the bytes elsewhere, or hold the write until something reads them.
    struct stat st;
    if (name && *name && ::stat(name, &st) == 0 && !S_ISREG(st.st_mode))
    {
        const std::string text =
            std::string("Cannot write '") + name + "' because it is not a regular file";
        fpiError(text.c_str());
        return false;
    }
    myUsesTemp = false;
    myTempUnopened = false;
    myTempName.clear();
    myFinalName.clear();
    PI_FileMgr fm(myFileMgrName.buffer());
    UT_CharString temp;
    if (fm.canMakeTempName() && fm.canRename() && *name && fm.makeTempName(name, temp) &&
        !temp.isEmpty())
    {
        if (fileExists(fm, name))
        {
            // Prove that the existing target can be written before anything
            // is written beside it; the test open neither truncates nor
            // changes it.
            fpiSetFilename(myFile, name);
            fpiSetRead(myFile, 0);
            fpiSetWrite(myFile, 1);
            fpiSetTrunc(myFile, 0);
            PI_OpenFile *probe = fpiOpen(myFile);
            if (!probe)
            {
                if (fileExists(fm, temp.buffer()))
                    fm.removeFile(temp.buffer());
                return false;
            }
            fpiClose(probe);
        }
        myUsesTemp = true;
        myTempUnopened = true;
        myFinalName = name;
        myTempName = temp;
        return fpiSetFilename(myFile, temp.buffer()) != 0;
    }
    return !useName || fpiSetFilename(myFile, name) != 0;
}

void
IM_Write::setRange(int start, int end, int increment, bool multiFrame)
{
    myRangeStart = start;
    myRangeEnd = end;
    myRangeIncrement = increment;
    myMultiFrame = multiFrame;
}

void
IM_Write::setPluginContext(PI_EvalContext *context)
{
    if (context == myContext)
        return;
    delete myContext;
    myContext = context;
}

bool
IM_Write::setFrame(int frame)
{
    if (!myWriter)
        return false;
    myFrame = frame;
    TargetNames names(myUsesTemp, myTempName, myFinalName);
    return myWriter->setFrame(frame);
}

bool
IM_Write::openFile()
{
    if (!myFile)
        return false;
    char format[theFormatSize];
    if (!myFile->getImageFormat(format, theFormatSize))
    {
        error(ERR_TEXT, "Image format for output not set!");
        return false;
    }
    PI_Metadata *info = fpiCreateMetadata();
    if (!info)
        return false;
    delete myWriter;
    myWriter = new PI_ImageReader(format);

    const IM_Region &w = myDesc.getWindow();
    info->setImageFormat(format);
    fpiSetImageSize(info, w.getWidth(), w.getHeight(), w.getWidth(), w.getHeight(), w.getX(),
                    w.getY());
    fpiSetImageChannels(info, myDesc.getChannels());
    int bits = IM_BitDepth::getBitsPerChannel(myDesc.getBitDepth());
    if (bits)
        fpiSetImageBitDepth(info, bits);
    fpiSetImageRangeStart(info, myRangeStart);
    fpiSetImageRangeEnd(info, myRangeEnd);
    fpiSetImageRangeIncr(info, myRangeIncrement);
    // A format that stores straight alpha is handed straight colours of a
    // premultiplied image with an alpha (each frame's rows divided by their
    // alpha in a copy) and told the image is straight; one that stores how
    // alpha relates to colour is told how the image has it.
    const int channels = myDesc.getChannels();
    myStraighten = myDesc.getPremultiplied() && (channels == 2 || channels == 4) &&
                   myWriter->hasCapability(CPI_CAP_STRAIGHT_ALPHA);
    fpiSetImageIsPremultiplied(info, myDesc.getPremultiplied() && !myStraighten ? 1 : 0);

    bool ok = false;
    if (bits)
    {
        TargetNames names(myUsesTemp, myTempName, myFinalName);
        // The reserved file is ours and empty: written in place, it is
        // renamed once, over the target. Reopened after a failed open it
        // may hold a part of a file, and is replaced instead.
        const bool inPlace = myUsesTemp && myTempUnopened;
        myTempUnopened = false;
        ok = inPlace ? myWriter->openWriteReserved(myContext, myFile, info)
                     : myWriter->openWrite(myContext, myFile, info);
        if (ok)
            myOpen = true;
        else
            error(ERR_TEXT, "Failed opening for write!");
    }
    fpiDeleteMetadata(info);
    if (!ok)
    {
        delete myWriter;
        myWriter = nullptr;
    }
    return ok;
}

bool
IM_Write::writeImage(const IM_Img &image)
{
    if (!myWriter || !sameSize(image))
        return false;
    if (myStraighten)
        return writeStraight(image, 0, image.getHeight());
    return writeRows(image, 0, image.getHeight(), image.getData());
}

bool
IM_Write::writeImageRows(const IM_Img &image, int firstRow, int rows)
{
    if (!myWriter || !sameSize(image))
        return false;
    if (firstRow < 0 || rows <= 0 || firstRow > image.getHeight() - rows)
        return false;
    if (myStraighten)
        return writeStraight(image, firstRow, rows);
    // The window's line that holds row firstRow counted from the top.
    const IM_Region &w = image.getWindow();
    return writeRows(image, firstRow, rows,
                     image.getLineAddr(w.getY() + w.getHeight() - 1 - firstRow));
}

bool
IM_Write::writeStraight(const IM_Img &image, int firstRow, int rows)
{
    // The rows firstRow to firstRow + rows - 1 from the top are the window's
    // lines from its top down; their straight colours go to a copy, and the
    // image itself, which the graph may still use, is only read.
    const IM_Region &w = image.getWindow();
    const IM_Region part(w.getWidth(), rows, w.getX(), w.getY() + w.getHeight() - firstRow - rows);
    std::unique_ptr<IM_Img> source(image.getSubImage(part));
    if (!source)
    {
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    std::unique_ptr<IM_Img> straight(IM_Img::create(*source, "straight alpha", false));
    if (!straight)
        return false;
    straight->setPremultiplied(0);
    IM_StraightAlpha *op = new IM_StraightAlpha;
    const bool ok = op->straighten(straight.get(), source.get());
    IM_Op::decRef(op);
    return ok && writeRows(*straight, firstRow, rows, straight->getData());
}

bool
IM_Write::sameSize(const IM_Img &image)
{
    if (image.getWidth() == myDesc.getWindow().getWidth() &&
        image.getHeight() == myDesc.getWindow().getHeight())
        return true;
    error(ERR_NOT_SAME_SIZE, "input", "output descriptor");
    return false;
}

bool
IM_Write::writeRows(const IM_Img &image, int firstRow, int rows, const void *data)
{
    // The description words come from the descriptor; the layout words
    // from the image, whose rows the record points at (nothing is copied).
    CPI_Image record;
    memset(&record, 0, sizeof(record));
    myDesc.toPluginDesc(&record);
    record.width = image.getWidth();
    record.height = rows;
    record.x = 0;
    record.y = firstRow;
    record.channels = image.getChannels();
    record.rowPadding = image.getPadding();
    int bits = IM_BitDepth::getBitsPerChannel(image.getBitDepth());
    record.bitsPerChannel = bits ? bits : 8;
    if (myStraighten)
        record.premultiplied = 0;
    record.data = const_cast<void *>(data);
    TargetNames names(myUsesTemp, myTempName, myFinalName);
    return myWriter->writeRegion(record);
}

bool
IM_Write::threadedExecute(int)
{
    OS_NOT_REACHED("File I/O can not be multi-threaded");
}

bool
IM_Write::execute(IM_Img *, const std::vector<IM_Img *> &inputs)
{
    if (inputs.empty())
        return false;
    const IM_Img *input = inputs[0];
    if (!input)
    {
        error(ERR_NULL_IMAGE, "input");
        return false;
    }
    if (input->getBitDepth() != myDesc.getBitDepth())
    {
        error(ERR_NEEDS_DEPTH, "input", IM_BitDepth::getToken(myDesc.getBitDepth()));
        return false;
    }
    if (input->getChannels() != myDesc.getChannels())
    {
        error(ERR_NEEDS_CHANNELS, "input", myDesc.getChannels());
        return false;
    }
    return writeImage(*input);
}

bool
IM_Write::computeResultDesc(const std::vector<IM_ImgDesc> &, IM_ImgDesc &result)
{
    result = myDesc;
    return true;
}

bool
IM_Write::computeInputDescs(const IM_Region &, std::vector<IM_Region> &needed)
{
    needed.push_back(myDesc.getWindow());
    return true;
}

bool
IM_Write::canRunInPlace(int) const
{
    return true;
}

bool
IM_Write::prepare()
{
    return myOpen || openFile();
}

bool
IM_Write::isLastFrame() const
{
    // The file is complete when the next frame would lie past the range
    // end; with an increment that does not land on the end this is the
    // last frame written, not a frame that never comes.
    if (myRangeIncrement <= 0)
        return myFrame >= myRangeEnd;
    return int64_t(myFrame) + myRangeIncrement > int64_t(myRangeEnd);
}

bool
IM_Write::finish(bool success)
{
    if (success)
    {
        if (myOpen && (!myMultiFrame || isLastFrame()))
        {
            const bool committed = closeFile(true);
            if (committed)
                myCommitted.store(true);
            return committed;
        }
        return true;
    }

    if (!myOpen)
    {
        // Nothing was written: only a reserved temporary name goes; an
        // existing target was never touched.
        dropTemporary();
        return true;
    }
    char name[theNameSize];
    bool named = fpiGetFilename(myFile, name, theNameSize) != 0;
    // What was written is removed whether or not the format could close it
    // cleanly: a failed close leaves a broken file just the same. What the
    // format says of the file it closes unfinished (the rows missing, say)
    // is not told: the file goes, and what made the caller give it up was
    // told where it happened.
    {
        UT_ErrorList unfinished;
        UT_ErrorMgr *errors = UT_ErrorMgr::get();
        errors->pushErrorList(&unfinished);
        closeFile(false);
        errors->popErrorList();
    }
    bool removed = true;
    if (named)
    {
        PI_FileMgr fm(myFileMgrName.buffer());
        removed = !fileExists(fm, name) || fm.removeFile(name);
    }
    myUsesTemp = false;
    return removed;
}

bool
IM_Write::closeFile(bool commit)
{
    if (!myWriter)
        return false;
    bool ok;
    {
        TargetNames names(myUsesTemp, myTempName, myFinalName);
        ok = myWriter->close();
    }
    delete myWriter;
    myWriter = nullptr;
    myOpen = false;
    if (ok && commit && myUsesTemp && !myTempName.isEmpty() && !myFinalName.isEmpty())
    {
        PI_FileMgr fm(myFileMgrName.buffer());
        ok = fm.renameFile(myTempName.buffer(), myFinalName.buffer());
        if (ok)
            myUsesTemp = false;
    }
    return ok;
}

void
IM_Write::dropTemporary()
{
    if (!myUsesTemp || myTempName.isEmpty())
        return;
    myUsesTemp = false;
    PI_FileMgr fm(myFileMgrName.buffer());
    if (fileExists(fm, myTempName.buffer()))
        fm.removeFile(myTempName.buffer());
}
