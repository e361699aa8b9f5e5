/*
 * Opens an image file through a plugin reader, turns its metadata into an image description and
 * delivers the pixels as they are, cropped or scaled. readDescription opens the file and sets the
 * reader, header and description together; computeResultDesc and prepare both reach it, and
 * execute needs the reader to stay open until finish closes it. readImage then picks one direct
 * region request, a crop or a scale, the last two working from a whole temporary image or line by
 * line. Image rows count upwards, while the rows of a request count downwards from the top of the
 * full height.
 */
#include "IM_Read.h"

#include "IM_BitDepth.h"
#include "IM_Crop.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_Scale.h"
#include "IM_SetOutside.h"
#include "IM_UnaryLines.h"
#include "IM_UtilPixel.h"
#include "OS_Printf.h"
#include "PI_EvalContext.h"
#include "PI_HostFunctions.h"
#include "PI_ImageReader.h"
#include "PI_Metadata.h"
#include "PI_PluginImageReader.h"
#include "PI_PluginMgr.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>

namespace {

// Holds the mutex for a scope.
class Locked
{
public:
    explicit Locked(OS_Mutex &mutex) : myMutex(mutex) { myMutex.lock(); }
    ~Locked() { myMutex.unlock(); }
    // Not copyable, for a second holder of the same mutex would unlock it twice.
    Locked(const Locked &) = delete;
    Locked &operator=(const Locked &) = delete;

private:
    OS_Mutex &myMutex;
};

struct ImgDeleter
{
    void operator()(IM_Img *image) const { delete image; }
};
using ImgPtr = std::unique_ptr<IM_Img, ImgDeleter>;

// The bits of a channel the reader is asked for; 8 for an undetermined
// depth.
int
bitsOf(int depth)
{
    return std::max(8, IM_BitDepth::getBitsPerChannel(depth));
}

// The pixels of one row of an image in its type from a backing colour.
template <typename T>
void
fillRow(void *row, const std::vector<float> &backing, int first, int count, int channels)
{
    // The offset is in values, not bytes: first = 20 with 4 channels starts at value 80 of the
    // row.
    T *p = static_cast<T *>(row) + size_t(first) * size_t(channels);
    // A channel without a backing value is filled with 0, so a short or empty colour is accepted.
    for (int x = 0; x < count; ++x)
        for (int c = 0; c < channels; ++c)
            *p++ = IMfromFloat<T>(size_t(c) < backing.size() ? backing[size_t(c)] : 0.0f);
}

// Pixels first to first + count - 1 of a row of the image.
void
fillBacking(IM_Img *image, int row, int first, int count, const std::vector<float> &backing)
{
    // Callers pass the width of a margin without testing it; zero or less means there is none.
    if (count <= 0)
        return;
    void *line = image->getLineAddr(row);
    const int channels = image->getChannels();
    IMwithPixelType(
        image->getBitDepth(),
        [&](auto pixel) { fillRow<decltype(pixel)>(line, backing, first, count, channels); },
        [] {});
}

// The video gamma is the last of the descriptor's conversion values.
void
setVideoGammaOf(IM_ImgDesc &desc, float gamma)
{
    // setLogValues takes all six values at once, so the other five are read back and passed
    // unchanged.
    desc.setLogValues(desc.getReferenceBlack(), desc.getReferenceWhite(), desc.getLinearWhite(),
                      desc.getDisplayGamma(), desc.getFilmGamma(), gamma);
}

// a * b * c without overflow of size_t.
bool
product(size_t a, size_t b, size_t c, size_t &out)
{
    size_t ab = 0;
    // The builtin returns true on overflow. The second product is formed only when the first
    // fitted, and out is meaningful only when the result is true.
    return !__builtin_mul_overflow(a, b, &ab) && !__builtin_mul_overflow(ab, c, &out);
}

} // namespace

IM_Read::IM_Read() = default;

IM_Read::~IM_Read()
{
    // Closing first lets an open reader finish properly; it also clears myReader, so the delete
    // that follows then does nothing.
    close();
    delete myReader;
    delete myFormatContext;
    if (myFileMetadata)
        fpiDeleteMetadata(myFileMetadata);
    if (myHeaderMetadata)
        fpiDeleteMetadata(myHeaderMetadata);
}

// Switches to another file described by metadata. A clone is kept, which this object deletes
// itself; a null file leaves nothing to open, and readDescription then fails.
void
IM_Read::setFile(PI_Metadata *file, const char *fileManager)
{
    Locked lock(myMutex);
    close();
    if (myFileMetadata)
        fpiDeleteMetadata(myFileMetadata);
    myFileMetadata = file ? fpiCloneMetadata(file) : nullptr;
    myFileManagerName = fileManager;
    if (myHeaderMetadata)
        fpiDeleteMetadata(myHeaderMetadata);
    // With no header, computeResultDesc must read the description of the new file instead of
    // answering from the old one.
    myHeaderMetadata = nullptr;
}

// Unlike setFile, this keeps existing file metadata and changes only its name and format. A null
// path becomes an empty name, and a null or empty format removes the format entry.
void
IM_Read::setFileName(const char *path, const char *fileManager, const char *format)
{
    Locked lock(myMutex);
    close();
    if (!myFileMetadata)
        myFileMetadata = fpiCreateMetadata();
    myFileManagerName = fileManager;
    if (myFileMetadata)
    {
        fpiSetFilename(myFileMetadata, path ? path : "");
        if (format && format[0])
            myFileMetadata->setImageFormat(format);
        else
            fpiUnsetMetadata(myFileMetadata, "IMG_FORMAT");
    }
    if (myHeaderMetadata)
        fpiDeleteMetadata(myHeaderMetadata);
    myHeaderMetadata = nullptr;
}

// Takes ownership of the context: the former one is deleted here and the last one by the
// destructor. Setting the same pointer again must not delete it. A context that is not null makes
// readDescription bypass the plugin manager.
void
IM_Read::setFormatContext(PI_EvalContext *context)
{
    if (context != myFormatContext)
        delete myFormatContext;
    myFormatContext = context;
}

// Asks for the file's window to be scaled to fill this region. The region and the matrix exclude
// each other through myUseMatrix, so the later call wins.
void
IM_Read::setOutputRegion(const IM_Region &region)
{
    myOutputRegion = region;
    myScaleRequested = true;
    myUseMatrix = false;
}

void
IM_Read::setScaleMatrix(const UT_Matrix3 &matrix)
{
    myScaleMatrix = matrix;
    myScaleRequested = true;
    myUseMatrix = true;
}

// Stored twice: the member is for descriptions read later, since readDescription starts from a new
// one, and myDesc is changed for the one in use.
void
IM_Read::setPremultiplied(bool premultiplied)
{
    myPremultiplied = premultiplied;
    myDesc.setPremultiplied(premultiplied ? 1 : 0);
}

void
IM_Read::setPixelAspect(float aspect)
{
    myPixelAspect = aspect;
    myDesc.setPixelAspect(aspect);
}

void
IM_Read::setBackingColor(const std::vector<float> &color)
{
    myBackingColor = color;
    myDesc.setBackingColor(color);
}

void
IM_Read::setVideoGamma(float gamma)
{
    setVideoGammaOf(myDesc, gamma);
}

// Returns by value, so the copy is complete before the lock is released.
IM_ImgDesc
IM_Read::getImgDesc()
{
    Locked lock(myMutex);
    return myDesc;
}

UT_CharString
IM_Read::getFormatName()
{
    Locked lock(myMutex);
    return myFormatName;
}

int
IM_Read::getNumInputs() const
{
    return 0;
}

bool
IM_Read::processShare(int)
{
    OS_NOT_REACHED("Can't multi-thread disk I/O");
}

// Gives the description of the result without reading pixels. The file is opened only if no header
// is held, and then stays open for prepare to use. Once finish has closed it, the header still
// answers here.
bool
IM_Read::computeResultDesc(const std::vector<IM_ImgDesc> &, IM_ImgDesc &result)
{
    Locked lock(myMutex);
    if (!myHeaderMetadata && !readDescription())
        return false;
    // readDescription can succeed and still leave no header, when cloning the metadata gives null.
    if (!myHeaderMetadata)
        return false;
    result = myDesc;
    // Only the window differs from the file's: either the file window moved through the matrix, or
    // the requested region itself.
    if (myScaleRequested)
    {
        IM_Region window = myDesc.getWindow();
        if (myUseMatrix)
            window.transform(myScaleMatrix);
        else
            window = myOutputRegion;
        result.setWindow(window);
    }
    return true;
}

// An already open file is used as it is; otherwise the file is opened and its description read
// again, even if an earlier header is held.
bool
IM_Read::prepare()
{
    Locked lock(myMutex);
    return myIsOpen || readDescription();
}

// Having nothing open counts as success here, whereas close returns false in that case.
bool
IM_Read::finish(bool)
{
    Locked lock(myMutex);
    return myIsOpen ? close() : true;
}

// Takes no lock itself: setFile, setFileName, finish and readDescription call it with the mutex
// already held. The result is that of the reader's own close, or false if nothing was open.
bool
IM_Read::close()
{
    bool closed = false;
    if (myIsOpen && myReader)
    {
        closed = myReader->close();
        delete myReader;
        myReader = nullptr;
    }
    myIsOpen = false;
    return closed;
}

// Relies on a successful prepare: without an open reader it fails rather than opening the file
// itself.
bool
IM_Read::execute(IM_Img *result, const std::vector<IM_Img *> &)
{
    if (!prepareResult("output", result))
        return false;
    if (!myIsOpen || !myReader)
        return false;
    return readImage(result);
}

// Opens the file and builds its description in a local desc, which becomes myDesc only if every
// check passes. The old header and reader go first, so a failure leaves neither behind. The
// callers hold the mutex.
bool
IM_Read::readDescription()
{
    IM_ImgDesc desc;
    if (myHeaderMetadata)
        fpiDeleteMetadata(myHeaderMetadata);
    myHeaderMetadata = nullptr;
    if (!myFileMetadata)
        return false;
    close();
    delete myReader;
    myReader = nullptr;
    myRefusals.clear();
    PI_Metadata *info = fpiCreateMetadata();
    if (!info)
        return false;

    // With a format context the reader is built and opened directly. Otherwise the plugin manager
    // looks for one, noting refusals in myRefusals. On both ways a reader that did not open is
    // deleted, so one null test below covers every failure.
    if (myFormatContext)
    {
        myReader = new PI_ImageReader(myFormatName.buffer() ? myFormatName.buffer() : "");
        if (!myReader->openRead(myFormatContext, myFileMetadata, info))
        {
            delete myReader;
            myReader = nullptr;
        }
    }
    else
    {
        PI_PluginMgr *manager = PI_PluginMgr::get();
        myReader = manager ? manager->openImageReader(myFileMetadata, info, myFileManagerName.buffer(),
                                                      myFormatName.buffer(), &myRefusals)
                           : nullptr;
        if (myReader && !myReader->isOpen())
        {
            delete myReader;
            myReader = nullptr;
        }
    }
    if (!myReader)
    {
        // Starts as an empty string, so the error has a valid name even if none is found.
        char name[2049] = "";
        fpiGetFilename(myFileMetadata, name, 2048);
        error(ERR_FILE_ATTRIBUTES, name);
        fpiDeleteMetadata(info);
        return false;
    }

    if (myReader->hasFrames())
    {
        // Rounds the frame to the nearest whole number, halves upwards: 2.5 gives 3 and -1.5 gives
        // -1.
        myReader->setFrame(int(std::floor(double(myFrame) + 0.5)));
        fpiGetImageRangeStart(info, &myRangeStart);
        fpiGetImageRangeEnd(info, &myRangeEnd);
    }

    // The checks continue after a failure, so one attempt can report several errors; ok only
    // remembers that one occurred.
    bool ok = true;
    int fullWidth = 0, fullHeight = 0, width = 0, height = 0, x = 0, y = 0;
    if (fpiGetImageSize(info, &fullWidth, &fullHeight, &width, &height, &x, &y))
    {
        // The window sizes lines and requests: it must be a real window
        // whose corners and request rows fit an int.
        const int64_t lastX = int64_t(x) + width - 1, topY = int64_t(y) + height - 1;
        // The window's first and last rows as requests count them. With a full height of 100, y =
        // 10 and height = 20, the top row is 29, so the requests run from row 70 to row 89. The
        // sums are in 64 bits so that they can be compared with the int limits.
        const int64_t firstRow = int64_t(fullHeight) - 1 - topY;
        const int64_t lastRow = int64_t(fullHeight) - 1 - y;
        if (width <= 0 || height <= 0 || lastX > INT_MAX || topY > INT_MAX ||
            firstRow < INT_MIN || lastRow > INT_MAX)
        {
            error(ERR_INVALID, "Image size");
            ok = false;
        }
        else
        {
            myFullWidth = fullWidth;
            myFullHeight = fullHeight;
            desc.setWindow(IM_Region(width, height, x, y));
        }
    }
    else
    {
        error(ERR_FORMAT_UNKNOWN, "Unknown full size");
        ok = false;
    }
    int channels = 0;
    if (fpiGetImageChannels(info, &channels) && channels > 0)
    {
        if (!IM_ImgDesc::checkChannels(channels, "Channel count of image file"))
            ok = false;
        else
            desc.setChannels(channels);
    }
    else
    {
        error(ERR_FORMAT_UNKNOWN, "Unknown channels");
        ok = false;
    }
    int bits = 0;
    if (fpiGetImageBitDepth(info, &bits))
    {
        // Depths are rounded up to a pixel type: 8 bits or fewer become UINT8, 10 become UINT16
        // and 24 become FLOAT32, while the exact count is kept beside it.
        if (bits > 32 || bits <= 0)
        {
            error(ERR_INVALID, "Bits Per Pel");
            ok = false;
        }
        else
            desc.setBitDepth(bits > 16 ? IM_BitDepth::FLOAT32
                             : bits > 8 ? IM_BitDepth::UINT16
                                        : IM_BitDepth::UINT8);
        desc.setBitsPerChannel(bits);
    }
    else
    {
        error(ERR_FORMAT_UNKNOWN, "Unknown Bits Per Pel");
        ok = false;
    }
    if (ok)
    {
        // The whole window's bytes must be countable.
        size_t row = 0, all = 0;
        // Only done when ok, because the window, channels and depth used here are set by the
        // checks above. A single row must also fit an int in bytes, a tighter limit than that for
        // the whole window.
        const size_t bytes = size_t(IM_BitDepth::getBytesPerChannel(desc.getBitDepth()));
        if (!product(size_t(desc.getWindow().getWidth()), size_t(channels), bytes, row) ||
            !product(row, size_t(desc.getWindow().getHeight()), 1, all) || row > size_t(INT_MAX))
        {
            error(ERR_INVALID, "Image size");
            ok = false;
        }
    }
    if (fpiGetImageIsLog(info))
        desc.setDataKind(1);
    else if (fpiGetImageIsVideo(info))
    {
        desc.setDataKind(2);
        float gamma = 1.0f;
        if (fpiGetImageVideoGamma(info, &gamma))
            setVideoGammaOf(desc, gamma);
    }
    else
        desc.setDataKind(0);
    // The file's own flag holds for this file only; the caller's setting
    // for every file.
    const bool filePremultiplied = fpiGetImageIsPremultiplied(info) != 0;
    float aspect = 0.0f;
    if (fpiGetImagePixelRatio(info, &aspect))
        myPixelAspect = aspect;
    desc.setPremultiplied((myPremultiplied || filePremultiplied) ? 1 : 0);
    desc.setPixelAspect(myPixelAspect);
    // A backing colour with a different number of channels is left out of the description.
    if (int64_t(myBackingColor.size()) == int64_t(desc.getChannels()))
        desc.setBackingColor(myBackingColor);

    if (ok)
    {
        const char *name = myReader->getRecord() ? myReader->getRecord()->getName() : nullptr;
        if (name)
            myFormatName = name;
        // The header is a clone because info is deleted at the end on success and failure alike.
        myHeaderMetadata = fpiCloneMetadata(info);
        myDesc = desc;
        myIsOpen = true;
    }
    else
    {
        // The reader is closed directly, since close() acts only when myIsOpen is set, which has
        // not happened yet.
        myReader->close();
        delete myReader;
        myReader = nullptr;
    }
    fpiDeleteMetadata(info);
    return ok;
}

// Tells readCropped and readScaled to fetch the complete window into a temporary image instead of
// asking for single lines.
bool
IM_Read::needsWholeImage() const
{
    if (myReader && myReader->readsRegions())
        return true;
    return myHeaderMetadata && fpiGetImageSubSupport(myHeaderMetadata) != 0;
}

bool
IM_Read::readImage(IM_Img *image)
{
    if (!image || !myReader || !myReader->isOpen())
        return false;
    // Equal windows need no crop or scale. This test must come first: readCropped and readScaled
    // call back with an image made from myDesc, which ends here instead of recursing again.
    if (image->getWindow() == myDesc.getWindow())
        return readRegion(image);
    if (myScaleRequested)
        return readScaled(image);
    return readCropped(image);
}

bool
IM_Read::readRegion(IM_Img *image)
{
    const IM_Region &w = image->getWindow();
    CPI_Image request;
    // Zeroes the request so that fields not set below have a defined value.
    memset(&request, 0, sizeof request);
    request.width = w.getWidth();
    request.height = w.getHeight();
    request.x = w.getX();
    // Converts the region's bottom-up position into the request row of its top line: full height
    // 100, y = 10 and height = 20 give 100 - 30 = 70.
    request.y = int(int64_t(myFullHeight) - (int64_t(w.getY()) + w.getHeight()));
    request.channels = image->getChannels();
    request.rowPadding = image->getPadding();
    request.bitsPerChannel = bitsOf(image->getBitDepth());
    request.data = image->hasMemory() ? image->getData() : nullptr;
    return myReader->readRegion(request);
}

// Reads one full-width file row into a tightly packed buffer, which must hold the window's width
// in the file's channels and depth.
bool
IM_Read::readLine(int row, void *line)
{
    const IM_Region &w = myDesc.getWindow();
    CPI_Image request;
    memset(&request, 0, sizeof request);
    request.width = w.getWidth();
    request.height = 1;
    request.x = w.getX();
    // The same flip for one row: with a full height of 100, row 99 is request row 0 and row 0 is
    // request row 99.
    request.y = int(int64_t(myFullHeight) - 1 - row);
    request.channels = myDesc.getChannels();
    request.rowPadding = 0;
    request.bitsPerChannel = bitsOf(myDesc.getBitDepth());
    request.data = line;
    return myReader->readLines(request);
}

// The line paths size their buffer by the result's pixels but have it filled in the file's format.
// Both must therefore agree, or the line would not fit its buffer and would be misread.
bool
IM_Read::checkLineImage(const IM_Img *image) const
{
    if (image->getBitDepth() != myDesc.getBitDepth())
    {
        error(ERR_NOT_SAME_DEPTH, "result", "file");
        return false;
    }
    if (image->getChannels() != myDesc.getChannels())
    {
        error(ERR_NOT_SAME_CHANNELS, "result", "file");
        return false;
    }
    return true;
}

bool
IM_Read::readCropped(IM_Img *image)
{
    if (!checkLineImage(image))
        return false;
    const std::vector<float> &backing = myDesc.getBackingColor();
    if (needsWholeImage())
    {
        ImgPtr whole(IM_Img::create(myDesc, "IM_Read"));
        if (!whole || !readImage(whole.get()))
            return false;
        // What the file does not cover has the backing colour.
        IM_SetOutside *fill = new IM_SetOutside;
        fill->setValues(backing);
        fill->setChannelMask(31);
        bool ok = fill->execute(image, whole->getWindow());
        IM_Op::decRef(fill);
        IM_Crop *crop = new IM_Crop;
        crop->setRegion(whole->getWindow());
        IM_Region overlap = image->getWindow();
        // Without an overlap there is nothing to copy, and the filled image is already the result.
        ok = ok && (!overlap.intersect(whole->getWindow()) ||
                    crop->execute(image, std::vector<IM_Img *>{whole.get()}));
        IM_Op::decRef(crop);
        return ok;
    }

    const IM_Region &data = myDesc.getWindow();
    const IM_Region &w = image->getWindow();
    const size_t pixel = size_t(image->getBytesPerPixel());
    std::unique_ptr<char[]> line(new (std::nothrow) char[size_t(data.getWidth()) * pixel]);
    if (!line)
    {
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    // The columns of the image that the file covers, relative to both.
    const int64_t first = std::max<int64_t>(w.getX(), data.getX());
    // Image columns 0 to 99 over file columns 20 to 149 give first = 20, last = 99 and count = 80.
    // Those pixels come from the start of the line and land at image pixel 20; the left margin is
    // 20 pixels and the right one 0.
    const int64_t last = std::min<int64_t>(w.getLastX(), data.getLastX());
    const int64_t count = last >= first ? last - first + 1 : 0;
    // Going from the top row down makes the request rows ascend, so lines are asked for in the
    // order in which the file counts them.
    for (int r = w.getTopY(); r >= w.getY(); --r)
    {
        if (r < data.getY() || r > data.getTopY() || count == 0)
        {
            fillBacking(image, r, 0, w.getWidth(), backing);
            continue;
        }
        if (!readLine(r, line.get()))
            return false;
        char *dst = static_cast<char *>(image->getLineAddr(r));
        memcpy(dst + size_t(first - w.getX()) * pixel, line.get() + size_t(first - data.getX()) * pixel,
               size_t(count) * pixel);
        fillBacking(image, r, 0, int(first - w.getX()), backing);
        fillBacking(image, r, int(last - w.getX() + 1), int(w.getLastX() - last), backing);
    }
    return true;
}

// Resamples the file into the image with the caller's matrix, or with one derived from the output
// region. The scaler is released by decRef on success and failure alike.
bool
IM_Read::readScaled(IM_Img *image)
{
    UT_Matrix3 matrix;
    if (myUseMatrix)
        matrix = myScaleMatrix;
    else
    {
        const IM_Region &data = myDesc.getWindow();
        // The ratio of output to file size, 0 for an empty file window to avoid dividing by zero.
        const double sx = data.getWidth() ? double(myOutputRegion.getWidth()) / data.getWidth() : 0.0;
        const double sy = data.getHeight() ? double(myOutputRegion.getHeight()) / data.getHeight() : 0.0;
        matrix.scale(float(sx), float(sy));
        IM_Region mapped = data;
        mapped.transform(matrix);
        // Scaling also moves the origin, so the shift is measured after it. A file window at x =
        // 40, 200 wide, scaled to 100, starts at 20; for an output region at x = 10 the shift is
        // -10.
        matrix.translate(float(myOutputRegion.getX() - mapped.getX()),
                         float(myOutputRegion.getY() - mapped.getY()));
    }
    IM_Scale *scaler = IM_Scale::create(myScaleKind, 5, 4, 1.0f, 0.33333334f, 0.33333334f, 6.5f);
    if (!scaler)
    {
        error(ERR_TEXT, "Unable to create image scaler");
        return false;
    }
    scaler->setMatrix(matrix);
    bool ok = false;
    if (needsWholeImage())
    {
        ImgPtr whole(IM_Img::create(myDesc, "IM_Read"));
        ok = whole && readImage(whole.get()) &&
             scaler->execute(image, std::vector<IM_Img *>{whole.get()});
    }
    else if (checkLineImage(image))
    {
        // When scaling by lines, the scaler must know both descriptions and be initialized before
        // readScaledLines asks it for taps and input rows.
        scaler->setDescs(myDesc, *image);
        ok = scaler->initialize() && readScaledLines(scaler, image);
    }
    IM_Op::decRef(scaler);
    return ok;
}

// Filters each result row from a group of file rows. Rows already resampled in x stay in a ring of
// n lines, so neighbouring result rows that share file rows need not read them again.
bool
IM_Read::readScaledLines(IM_Scale *scaler, IM_Img *image)
{
    const IM_Region &data = myDesc.getWindow();
    const IM_Region &w = image->getWindow();
    const int n = scaler->getTapsY() > 0 ? scaler->getTapsY() : 1;
    const size_t values = size_t(w.getWidth()) * size_t(image->getChannels());
    const size_t raw = size_t(data.getWidth()) * size_t(image->getBytesPerPixel());
    std::unique_ptr<int[]> tags(new (std::nothrow) int[size_t(n)]);
    std::unique_ptr<float[]> ring(new (std::nothrow) float[values * size_t(n) + 1]);
    std::unique_ptr<char[]> line(new (std::nothrow) char[raw + 1]);
    std::unique_ptr<float[]> accum(new (std::nothrow) float[values + 1]);
    if (!tags || !ring || !line || !accum)
    {
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    for (int i = 0; i < n; ++i)
        tags[size_t(i)] = INT_MAX;
    const std::vector<float> &backing = myDesc.getBackingColor();
    const float units = IMpixelUnits(myDesc.getBitDepth());
    const size_t channels = size_t(image->getChannels());
    bool ok = true;
    // Each result row reads and filters a group of file lines; the base's
    // band gives the rows, reading the abort flag before each.
    IM_UnaryLines::Band rows(nullptr, nullptr, w.getTopY(), w.getY());
    for (int r; ok && rows.next(r);)
    {
        int top = 0, bottom = 0;
        // A result row that no file row contributes to is wholly backing colour.
        if (!scaler->getInputRows(r, top, bottom))
        {
            fillBacking(image, r, 0, w.getWidth(), backing);
            continue;
        }
        // addLineY adds to what is there, so the sum must start at zero for each result row.
        memset(accum.get(), 0, values * sizeof(float));
        for (int k = top; k >= bottom && ok; --k)
        {
            const int slot = scaler->getCacheSlot(k) % n;
            float *slotLine = ring.get() + size_t(slot) * values;
            // The tag names the file row held in the slot, so a match skips both reading and
            // resampling.
            if (tags[size_t(slot)] != k)
            {
                // The tag is set before the read; should that fail, ok ends both loops and the
                // unfilled slot is not used.
                tags[size_t(slot)] = k;
                // The filter may reach past the file's edges. Such rows are filled with the
                // backing colour, so the result blends into it there.
                if (k >= data.getY() && k <= data.getTopY())
                {
                    ok = readLine(k, line.get());
                    if (ok)
                        scaler->resampleInputLineX(slotLine, line.get());
                }
                else
                    for (size_t i = 0; i < values; ++i)
                        slotLine[i] = (i % channels < backing.size() ? backing[i % channels] : 0.0f) * units;
            }
            if (ok)
                scaler->addLineY(accum.get(), slotLine, r, k);
        }
        scaler->convertLine(image->getLineAddr(r), accum.get());
    }
    // An abort ends the loop with ok still true, so it has to be tested separately.
    return ok && !rows.aborted();
}
