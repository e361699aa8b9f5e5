#ifndef IM_Write_h
#define IM_Write_h

#include "IM_ImgDesc.h"
#include "IM_Op.h"
#include "UT_CharString.h"

#include <atomic>

class IM_Img;
class PI_EvalContext;
class PI_ImageReader;
class PI_Metadata;

// Writes its input image to a file through an image-format plug-in. It
// produces no pixels: execute hands the input to the plug-in and leaves
// the result alone. Every file access goes through the plug-in layer: the
// named file manager decides temporary names, renaming and removal, the
// device opens the file, the format plug-in writes it.
//
// Callers set the file (setFile or setFileName), then the descriptor, the
// range and the plug-in context in any order, and call prepare, which
// opens the file. The executioner then runs execute and finish; a caller
// may instead write images with writeImage and end with finish.
//
// When the file manager makes temporary names and renames, the image is
// written under a reserved temporary name beside the target and renamed
// over the target only by a successful finish(true); a failure, or
// destroying the operation before that, removes the temporary file and
// leaves the target as it was. A file manager without those writes the
// target directly.
//
// A multi-frame operation (every frame of the range in one file) stays open
// across frames: the caller sets each frame with setFrame before running
// execute and finish again; the file is committed by the finish(true) of
// the frame after which the next frame would pass the range end.
//
// A format that stores straight alpha (CPI_CAP_STRAIGHT_ALPHA) is handed
// the straight colours of a premultiplied image of two or four channels:
// the rows handed over are divided by their alpha into a copy, on the
// worker pool, and the image itself is only read. Any other format is
// handed the image as it is and told whether it is premultiplied.
//
// File I/O runs on the calling thread only, never on the worker pool.
class IM_Write : public IM_Op
{
public:
    IM_Write();
    ~IM_Write() override;

    // Takes a copy of the record (which names the file, its device and the
    // image format) and the file manager's name (a null name keeps the one
    // set before). False when the copy fails, no file manager name is
    // known, or an existing target cannot be opened for writing.
    bool setFile(PI_Metadata *file, const char *fileMgrName);
    // The same for a file name and a format name. False when either is
    // missing or empty, when the file manager name is empty, or when an
    // existing target cannot be opened for writing.
    bool setFileName(const char *file, const char *format, const char *fileMgrName);

    void setImgDesc(const IM_ImgDesc &desc) { myDesc = desc; }
    IM_ImgDesc &getImgDesc() { return myDesc; }
    void setRange(int start, int end, int increment, bool multiFrame);
    // Takes ownership of the context (null allowed).
    void setPluginContext(PI_EvalContext *context);
    // While the file is open: stores the frame and tells the format plug-in
    // that it comes next; the plug-in's answer. False when nothing is open.
    bool setFrame(int frame);
    // Hands the image, at the descriptor's size, to the format plug-in.
    bool writeImage(const IM_Img &image);
    // Hands rows firstRow to firstRow + rows - 1 (counted from the top) of
    // the image, at the descriptor's size, to the format plug-in: a frame
    // can be written in parts as they are ready, each part starting at the
    // row after the last one written (the first at row 0).
    bool writeImageRows(const IM_Img &image, int firstRow, int rows);

    // Never runs: writing cannot be split over threads.
    bool threadedExecute(int threadIndex) override;
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    bool canCache() const override { return false; }
    bool canRunInPlace(int inputIndex) const override;
    // Opens the file unless it is open.
    bool prepare() override;
    // Success: closes (and commits) a single-frame file, or a multi-frame
    // one after its last frame. Failure: closes and removes what was
    // written.
    bool finish(bool success) override;

    bool isOpen() const { return myOpen; }
    // True once a finish has committed the file to its name (a multi-frame
    // file at its last frame): the frame is on disk whole, whatever the
    // run that wrote it answered. Any thread.
    bool isCommitted() const { return myCommitted.load(); }

private:
    // False, with the error, when the image is not of the descriptor's size.
    bool sameSize(const IM_Img &image);
    // Hands the rows, the first of them at data, to the format plug-in.
    bool writeRows(const IM_Img &image, int firstRow, int rows, const void *data);
    // Hands the straight colours of the rows (counted from the top) to a
    // format plug-in that stores straight alpha.
    bool writeStraight(const IM_Img &image, int firstRow, int rows);
    // Looks at the target through the file manager and, when it makes
    // temporary names and renames, writes beside it under a reserved
    // temporary name. Sets FILENAME when useName (the target otherwise
    // keeps the record's own name).
    bool prepareTarget(const char *name, bool useName);
    bool openFile();
    bool closeFile(bool commit);
    // Removes a reserved temporary file that will not be renamed.
    void dropTemporary();
    bool isLastFrame() const;

    UT_CharString myTempName;
    UT_CharString myFinalName;
    bool myUsesTemp = false;
    // The reserved temporary file is as the file manager made it (empty):
    // the first open writes it in place.
    bool myTempUnopened = false;
    PI_Metadata *myFile = nullptr;
    PI_ImageReader *myWriter = nullptr;
    PI_EvalContext *myContext = nullptr;
    IM_ImgDesc myDesc;
    UT_CharString myFileMgrName;
    int myRangeStart = 0;
    int myRangeEnd = 0;
    int myRangeIncrement = 0;
    int myFrame = 0;
    bool myMultiFrame = false;
    bool myOpen = false;
    // The open file's format stores straight alpha and the image is
    // premultiplied: its colours are divided by its alpha on the way out.
    bool myStraighten = false;
    std::atomic<bool> myCommitted{false};
};

#endif
