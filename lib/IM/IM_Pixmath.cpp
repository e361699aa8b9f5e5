#include "IM_Pixmath.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_PixmathCode.h"
#include "IM_PixmathCodeBuilder.h"
#include "IM_PixmathCodeGen.h"
#include "IM_PixmathEmitter.h"
#include "IM_PixmathInterp.h"
#include "IM_PixmathNode.h"
#include "IM_PixmathParser.h"
#include "IM_PixmathRuntime.h"
#include "IM_PixmathScanner.h"
#include "IM_PixmathSymbols.h"
#include "IM_PixmathToken.h"
#include "IM_UtilPixel.h"
#include "OS_AutoLock.h"
#include "OS_Mutex.h"
#include "OS_Printf.h"

#include <cmath>
#include <cstring>
#include <memory>

typedef IM_PixmathToken Tok;
typedef IM_PixmathInstruction Ins;
typedef IM_PixmathValue Val;

namespace {

// The scanner and the parser keep process-wide state.
OS_Mutex &compileLock()
{
    static OS_Mutex theLock;
    return theLock;
}

// The runtime routines in the order they are registered, the float one
// first where a kind has two.
struct Routine
{
    int kind;
    bool isFloat;
    const void *address;
    const char *label;
};

#define IMPX_F(kind, fn) {Tok::kind, true, reinterpret_cast<const void *>(&fn), #fn}
#define IMPX_I(kind, fn) {Tok::kind, false, reinterpret_cast<const void *>(&fn), #fn}

const Routine theRoutines[] = {
    IMPX_F(ABS, XprAbsF),         IMPX_I(ABS, XprAbsI),         IMPX_F(ACOS, XprACosF),
    IMPX_F(ANGLE, XprAngleF),     IMPX_F(ASIN, XprAsinF),       IMPX_F(ATAN, XprAtanF),
    IMPX_F(ATAN2, XprAtan2F),     IMPX_F(BETWEEN, XprBetweenF), IMPX_I(BETWEEN, XprBetweenI),
    IMPX_F(CLAMP, XprClampF),     IMPX_I(CLAMP, XprClampI),     IMPX_F(CONTAINS, XprContainsF),
    IMPX_I(CONTAINS, XprContainsI), IMPX_F(COS, XprCosF),       IMPX_F(DEG, XprDegF),
    IMPX_I(EVEN, XprEvenI),       IMPX_F(HYPOT, XprHypotF),     IMPX_F(LOG, XprLogF),
    IMPX_F(MAX, XprMaxF),         IMPX_I(MAX, XprMaxI),         IMPX_F(MIN, XprMinF),
    IMPX_I(MIN, XprMinI),         IMPX_I(ODD, XprOddI),         IMPX_F(POWER, XprPowF),
    IMPX_F(SIGN, XprSignF),       IMPX_I(SIGN, XprSignI),       IMPX_F(SIN, XprSinF),
    IMPX_F(SQRT, XprSqrtF),       IMPX_F(TAN, XprTanF),         IMPX_F(RAD, XprRadF),
    IMPX_F(RADIUS, XprRadiusF),   IMPX_F(RAND, XprRandF),       IMPX_F(ROUND, XprRoundF),
    IMPX_F(WRAP, XprWrapF),       IMPX_I(WRAP, XprWrapI),
};

static_assert(sizeof(theRoutines) / sizeof(theRoutines[0]) == 35, "35 runtime routines");

#undef IMPX_F
#undef IMPX_I

template <typename T> struct Pixel;
template <> struct Pixel<uint8_t>
{
    static int backing(float v) { return IMquantize8(v); }
};
template <> struct Pixel<uint16_t>
{
    static int backing(float v) { return IMquantize16(v); }
};
template <> struct Pixel<float>
{
    static float backing(float v) { return v; }
};

template <typename T> int depthOf();
template <> int depthOf<uint8_t>() { return IM_BitDepth::UINT8; }
template <> int depthOf<uint16_t>() { return IM_BitDepth::UINT16; }
template <> int depthOf<float>() { return IM_BitDepth::FLOAT32; }

// The image number image (from 1) of the running execute, when it has
// pixels of type T.
template <typename T>
const IM_Img *image(const IM_Pixmath *op, int number)
{
    if (number < 1)
        return nullptr;
    const IM_Img *img = op->getInput(unsigned(number - 1));
    if (!img || img->getBitDepth() != depthOf<T>() || !img->getData())
        return nullptr;
    return img;
}

} // namespace

void
IM_Pixmath::Access::set(IM_Img *img)
{
    *this = Access();
    image = img;
    if (!img || !img->getData())
        return;
    const IM_Region &window = img->getWindow();
    top = static_cast<unsigned char *>(img->getData());
    pixelBytes = img->getBytesPerPixel();
    rowBytes = int64_t(pixelBytes) * (int64_t(window.getWidth()) + img->getPadding());
    x = window.getX();
    topY = window.getTopY();
    width = unsigned(window.getWidth());
    height = unsigned(window.getHeight());
    channels = unsigned(img->getChannels());
    depth = img->getBitDepth();
}

template <typename T>
const T *
IM_Pixmath::find(int number, int x, int y, unsigned channel, const Access *&access) const
{
    const unsigned index = unsigned(number) - 1u;
    access = index < myAccess.size() ? &myAccess[index] : nullptr;
    if (!access || access->depth != depthOf<T>())
    {
        access = nullptr;
        return nullptr;
    }
    if (channel >= access->channels)
    {
        access = nullptr;
        return nullptr;
    }
    // Inside the window: x - X below the width and Y_top - y below the
    // height, both as unsigned differences.
    const unsigned dx = unsigned(x) - unsigned(access->x);
    const unsigned dy = unsigned(access->topY) - unsigned(y);
    if (dx >= access->width || dy >= access->height)
        return nullptr;
    return reinterpret_cast<const T *>(access->top + int64_t(dy) * access->rowBytes +
                                       int64_t(dx) * access->pixelBytes) +
           channel;
}

IM_Pixmath::IM_Pixmath() : myBitDepth(IM_BitDepth::UNKNOWN) {}

IM_Pixmath::~IM_Pixmath()
{
    delete myCode;
    delete myMachineCode;
}

void
IM_Pixmath::setVariable(const char *name, float value)
{
    myVariables[std::string(name ? name : "")] = value;
}

void
IM_Pixmath::cleanup()
{
    OS_AutoLock lock(compileLock());
    IM_PixmathScanner::cleanup();
}

bool
IM_Pixmath::compile(const char *text)
{
    delete myCode;
    myCode = nullptr;
    delete myMachineCode;
    myMachineCode = nullptr;
    myLineFunction = nullptr;
    myFunctionSymbol = -1;
    if (!text || !*text)
        return false; // empty expression
    UT_CharString copy(text);
    if (copy.buffer()[copy.length() - 1] != ';')
        copy.append(';');

    OS_AutoLock lock(compileLock());
    IM_PixmathScanner::setInput(copy.buffer());
    std::vector<IM_PixmathNode *> statements;
    if (IM_PixmathParser::parse(statements))
    {
        IM_PixmathScanner::setInput("");
        return false;
    }
    bool ok = buildFunction(statements);
    for (IM_PixmathNode *node : statements)
        delete node;
    IM_PixmathScanner::setInput("");
    if (!ok)
    {
        delete myCode;
        myCode = nullptr;
    }
    return ok;
}

bool
IM_Pixmath::buildFunction(const std::vector<IM_PixmathNode *> &statements)
{
    IM_PixmathCodeBuilder b;
    IM_PixmathSymbols s;

    for (const Routine &r : theRoutines)
    {
        int operand = b.addExternal(r.address, r.label);
        (r.isFloat ? s.floatFunctions : s.intFunctions)[r.kind] = operand;
    }
    int function = b.declareFunction("pixmath_func");
    s.one = b.addConstant(Val::int32(1), "1");
    s.zero = b.addConstant(Val::int32(0), "0");
    s.pixmathPtr = b.addConstant(Val::pointer(this), "pixmath_ptr");
    s.resX = b.addConstant(Val::int32(myResX), "X");
    s.resY = b.addConstant(Val::int32(myResY), "Y");
    s.scaleX = b.addConstant(Val::float32(myScaleX), "scaleX");
    s.scaleY = b.addConstant(Val::float32(myScaleY), "scaleY");
    for (const auto &v : myVariables)
        s.variables[v.first] = b.addConstant(Val::float32(v.second), v.first.c_str());

    // The pixel type's channel size, white level and access routines; an
    // unknown depth has none, and the loop below then fails the build.
    int channelSize = -1;
    int resultType = -1;
    switch (myBitDepth)
    {
    case IM_BitDepth::UINT8:
        channelSize = b.addConstant(Val::int32(1), "1");
        s.white = b.addConstant(Val::int32(255), "Z");
        s.getPix = b.addExternal(reinterpret_cast<const void *>(&getPix<uint8_t>), "get");
        s.bilinear = b.addExternal(reinterpret_cast<const void *>(&bilinear<uint8_t>), "bilinear");
        s.setPix = b.addExternal(reinterpret_cast<const void *>(&setPix<uint8_t>), "set");
        resultType = Val::UINT8;
        break;
    case IM_BitDepth::UINT16:
        channelSize = b.addConstant(Val::int32(2), "2");
        s.white = b.addConstant(Val::int32(65535), "Z");
        s.getPix = b.addExternal(reinterpret_cast<const void *>(&getPix<uint16_t>), "getpix");
        s.bilinear = b.addExternal(reinterpret_cast<const void *>(&bilinear<uint16_t>), "bilinear");
        s.setPix = b.addExternal(reinterpret_cast<const void *>(&setPix<uint16_t>), "setpix");
        resultType = Val::UINT16;
        break;
    case IM_BitDepth::FLOAT32:
        channelSize = b.addConstant(Val::int32(4), "4");
        s.white = b.addConstant(Val::float32(1.0f), "Z");
        s.getPix = b.addExternal(reinterpret_cast<const void *>(&getPix<float>), "getpix");
        s.bilinear = b.addExternal(reinterpret_cast<const void *>(&bilinear<float>), "bilinear");
        s.setPix = b.addExternal(reinterpret_cast<const void *>(&setPix<float>), "setpix");
        resultType = Val::FLOAT;
        break;
    default:
        break;
    }

    b.beginFunction(function);
    int xloop = b.addLabel("xloop");
    int cloop = b.addLabel("cloop");
    s.resultPtr = b.addParameter(Val::POINTER, "result_ptr");
    s.y = b.addParameter(Val::INT32, "y");
    s.xstart = b.addParameter(Val::INT32, "xstart");
    s.xend = b.addParameter(Val::INT32, "xend");
    s.chans = b.addParameter(Val::INT32, "chans");
    s.x = b.addLocal(Val::INT32, "x");
    s.c = b.addLocal(Val::INT32, "c");
    if (resultType >= 0)
        s.result = b.addLocal(resultType, "result");

    b.addInstruction(Ins::MOVE, s.xstart, s.x, -1);
    b.placeLabel(xloop);
    b.addInstruction(Ins::MOVE, s.zero, s.c, -1);
    b.placeLabel(cloop);
    for (const IM_PixmathNode *statement : statements)
        IM_PixmathCodeGen::generate(statement, s, b);
    b.addInstruction(Ins::ADD, s.c, s.one, s.c);
    b.addInstruction(Ins::ADD, s.resultPtr, channelSize, s.resultPtr);
    b.addInstruction(Ins::JUMP_LT, s.c, s.chans, cloop);
    b.addInstruction(Ins::ADD, s.x, s.one, s.x);
    b.addInstruction(Ins::JUMP_LE, s.x, s.xend, xloop);
    b.endFunction();

    std::unique_ptr<IM_PixmathInterp> code(new IM_PixmathInterp);
    if (!code->link(b))
        return false;
    // The same program as machine code where the emitter accepts it (and
    // the host lets it map executable pages); the interpreter otherwise.
    std::unique_ptr<IM_PixmathCode> machine(new IM_PixmathCode);
    IM_PixmathEmitter emitter;
    delete myMachineCode;
    myMachineCode = nullptr;
    myLineFunction = nullptr;
    if (emitter.link(b, *machine) && machine->getFunction(function))
    {
        myLineFunction = reinterpret_cast<void (*)(void *, int, int, int, int)>(
            machine->getFunction(function));
        myMachineCode = machine.release();
    }
    delete myCode;
    myCode = code.release();
    myFunctionSymbol = function;
    return true;
}

bool
IM_Pixmath::threadedExecute(int)
{
    OSnotReached("lib/IM/IM_Pixmath", 141, "Pixmath doesn't multi-thread\n");
}

bool
IM_Pixmath::computeInputDescs(const IM_Region &, std::vector<IM_Region> &needed)
{
    needed = myInputRegions;
    return true;
}

bool
IM_Pixmath::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    myInputs = inputs;
    myResult = result;
    myAccess.resize(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i)
        myAccess[i].set(inputs[i]);
    myResultAccess.set(result);
    bool ok = myCode && myCode->hasFunction(myFunctionSymbol);
    // The program stores into the result at the width of the depth it was
    // compiled for: any other result is refused.
    if (ok && (!result || result->getBitDepth() != myBitDepth || !result->getData()))
        ok = false;
    if (ok)
    {
        int x0 = result->getX(), y0 = result->getY();
        int w = result->getWidth(), h = result->getHeight(), n = result->getChannels();
        if (w > 0 && h > 0 && n > 0)
        {
            for (int y = y0 + h - 1; y >= y0 && ok; --y)
            {
                void *line = result->getLineAddr(y);
                if (myLineFunction)
                {
                    myLineFunction(line, y, x0, x0 + w - 1, n);
                    continue;
                }
                uint64_t args[5];
                std::memcpy(&args[0], &line, sizeof line);
                args[1] = uint32_t(y);
                args[2] = uint32_t(x0);
                args[3] = uint32_t(x0 + w - 1);
                args[4] = uint32_t(n);
                myCode->run(myFunctionSymbol, args, 5, &ok);
            }
        }
    }
    myInputs.clear();
    myAccess.clear();
    myResultAccess.set(nullptr);
    return ok;
}

template <typename T>
auto
IM_Pixmath::getPix(void *op, int number, int x, int y, int channel)
    -> typename std::conditional<std::is_same<T, float>::value, float, int>::type
{
    const Access *access;
    const T *p = static_cast<const IM_Pixmath *>(op)->find<T>(number, x, y, unsigned(channel),
                                                             access);
    if (p)
        return *p;
    // Outside the window: the backing colour; no such image or channel: 0.
    return access ? Pixel<T>::backing(access->image->getBackingColor(channel)) : 0;
}

template <typename T>
float
IM_Pixmath::bilinear(void *op, int number, float fx, float fy, int channel)
{
    const IM_Img *img = image<T>(static_cast<IM_Pixmath *>(op), number);
    if (!img || channel < 0 || channel >= img->getChannels())
        return 0.0f;
    float fx0 = std::floor(fx), fy0 = std::floor(fy);
    // Coordinates beyond the int range (and NaN) read the backing colour.
    if (!(fx0 > -2147483000.0f && fx0 < 2147483000.0f && fy0 > -2147483000.0f &&
          fy0 < 2147483000.0f))
        return float(Pixel<T>::backing(img->getBackingColor(channel)));
    int x0 = int(fx0), y0 = int(fy0);
    auto sample = [op, number, channel](int x, int y) {
        return getPix<T>(op, number, x, y, channel);
    };
    float p00 = float(sample(x0, y0));
    float p01 = float(sample(x0, y0 + 1));
    float p10 = float(sample(x0 + 1, y0));
    float p11 = float(sample(x0 + 1, y0 + 1));
    float u = fx - fx0, v = fy - fy0;
    return p00 + (p01 - p00) * v + (p10 - p00) * u + u * v * (p00 - p01 - p10 + p11);
}

template <typename T>
void
IM_Pixmath::setPix(void *op, int x, int y, int channel,
                   typename std::conditional<std::is_same<T, float>::value, float, int>::type value)
{
    const Access &result = static_cast<IM_Pixmath *>(op)->myResultAccess;
    const unsigned dx = unsigned(x) - unsigned(result.x);
    const unsigned dy = unsigned(result.topY) - unsigned(y);
    if (result.depth != depthOf<T>() || dx >= result.width || dy >= result.height ||
        unsigned(channel) >= result.channels)
        return;
    T *p = reinterpret_cast<T *>(result.top + int64_t(dy) * result.rowBytes +
                                 int64_t(dx) * result.pixelBytes) +
           channel;
    if constexpr (std::is_same<T, float>::value)
        *p = value;
    else
    {
        const int top = std::is_same<T, uint8_t>::value ? 255 : 65535;
        *p = T(value < 0 ? 0 : value > top ? top : value);
    }
}

template int IM_Pixmath::getPix<uint8_t>(void *, int, int, int, int);
template int IM_Pixmath::getPix<uint16_t>(void *, int, int, int, int);
template float IM_Pixmath::getPix<float>(void *, int, int, int, int);
template float IM_Pixmath::bilinear<uint8_t>(void *, int, float, float, int);
template float IM_Pixmath::bilinear<uint16_t>(void *, int, float, float, int);
template float IM_Pixmath::bilinear<float>(void *, int, float, float, int);
template void IM_Pixmath::setPix<uint8_t>(void *, int, int, int, int);
template void IM_Pixmath::setPix<uint16_t>(void *, int, int, int, int);
template void IM_Pixmath::setPix<float>(void *, int, int, int, float);
