#ifndef IM_Read_h
#define IM_Read_h

#include "IM_ShareOp.h"
#include "OS_Mutex.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_Matrix3.h"

#include <vector>

class IM_Img;
class IM_Scale;
class PI_EvalContext;
class PI_ImageReader;
class PI_Metadata;
struct CPI_Image;

// Turns one frame of an image file into an image, through an image-reader
// plug-in: it opens and describes the file (full size, data window,
// channels, bits, data kind, premultiplication, pixel aspect, backing
// colour) and reads its pixels into the result the engine hands it, whole,
// cropped to the result's window, or scaled into an output region or by a
// matrix. A scaled read streams the file line by line through a scale
// operation, so the full-resolution frame is never held. Disk reading
// never runs on the worker pool; only the scaler's tables are built there.
//
// The file state (opening, describing, closing) is guarded by a mutex;
// the reads take no lock, and callers do not change the file while one
// runs.
class IM_Read : public IM_ShareOp
{
public:
    IM_Read();
    ~IM_Read() override;

    // Closes an open file and takes a copy of the record; the description
    // is read again on next use.
    void setFile(PI_Metadata *file, const char *fileManager);
    // The same from a path and an optional format name.
    void setFileName(const char *path, const char *fileManager, const char *format = nullptr);
    void setFormatName(const char *name) { myFormatName = name; }
    // Takes the context over: the plug-in named by the format name reads
    // its options through it, and no other reader is tried.
    void setFormatContext(PI_EvalContext *context);
    void setFrame(float frame) { myFrame = frame; }
    void setScaleKind(int kind) { myScaleKind = kind; }
    void setOutputRegion(const IM_Region &region);
    void setScaleMatrix(const UT_Matrix3 &matrix);
    // Settings written into the description at once and kept for the next
    // one; a premultiplied setting marks every later description
    // premultiplied, whatever the file says.
    void setPremultiplied(bool premultiplied);
    void setPixelAspect(float aspect);
    void setBackingColor(const std::vector<float> &color);
    // Until the next description.
    void setVideoGamma(float gamma);

    IM_ImgDesc getImgDesc();
    UT_CharString getFormatName();
    // The record the plug-in filled when it described the file; null until
    // then.
    PI_Metadata *getFileMetadata() const { return myHeaderMetadata; }
    // When no reader opened the file: what the readers that were tried
    // and refused it reported (why a reader that knew the file would not
    // read it); empty when none spoke, or once a file is open.
    const UT_ErrorList &getRefusals() const { return myRefusals; }
    int getRangeStart() const { return myRangeStart; }
    int getRangeEnd() const { return myRangeEnd; }

    // Reads into the result; false for a null result (IM error 2,
    // "output") or without an open file.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The file's description (read first when needed), with the scaled
    // window when a scaled read was asked for.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    int getNumInputs() const override;
    // Opens and describes the file unless it is open.
    bool prepare() override;
    bool finish(bool success) override;

    // Reads into an image of the file's channels and depth: one region
    // read when its window is the file's, else cropped or scaled. True only
    // when every read succeeded.
    bool readImage(IM_Img *image);
    // Closes the reader; false when none was open.
    bool close();
    // The file is read as a whole image only.
    virtual bool needsWholeImage() const;

protected:
    // A read has no shares: disk reading never runs on the pool.
    bool processShare(int index) override;

private:
    bool readDescription();
    bool readRegion(IM_Img *image);
    bool readCropped(IM_Img *image);
    bool readScaled(IM_Img *image);
    bool readScaledLines(IM_Scale *scaler, IM_Img *image);
    // Reads file row r (rows counted upward) into a line of the data
    // window's width.
    bool readLine(int row, void *line);
    // The image must have the file's channels and depth for the line paths.
    bool checkLineImage(const IM_Img *image) const;

    PI_Metadata *myFileMetadata = nullptr;
    PI_Metadata *myHeaderMetadata = nullptr;
    PI_ImageReader *myReader = nullptr;
    PI_EvalContext *myFormatContext = nullptr;
    IM_ImgDesc myDesc;
    UT_CharString myFormatName;
    UT_CharString myFileManagerName;
    UT_ErrorList myRefusals;
    float myFrame = 1.0f;
    bool myPremultiplied = false;
    float myPixelAspect = 1.0f;
    std::vector<float> myBackingColor;
    OS_Mutex myMutex;
    IM_Region myOutputRegion;
    UT_Matrix3 myScaleMatrix;
    bool myScaleRequested = false;
    bool myUseMatrix = false;
    int myRangeStart = 1;
    int myRangeEnd = 1;
    int myScaleKind = 0;
    int myFullWidth = 0;
    int myFullHeight = 0;
    bool myIsOpen = false;
};

#endif
