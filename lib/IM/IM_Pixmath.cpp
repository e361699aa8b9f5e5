/*
 * Turns an expression's text into a one-function program and runs that function once per result
 * line. compile() parses under a process-wide lock, and buildFunction() wraps the statements in a
 * pixel and channel loop and links the result for the interpreter and, where possible, as machine
 * code. execute() fills the image records, which the program finds through the address of
 * myImages, and the band kernel leads to computeLines(). Resolution, scale, variables and bit
 * depth are built in, so a change to them needs a new compile().
 */
#include "IM_Pixmath.h"

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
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
    // Made on first use, so it is ready whatever the order in which static objects are set up.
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

// IMPX_F(ABS, XprAbsF) becomes {Tok::ABS, true, address of XprAbsF, "XprAbsF"}; the flag later
// picks the float or the integer table.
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

// What the program of a pixel type is built with: its channel size's
// name, its white level and its channel type.
template <typename T> struct PixelType;
template <> struct PixelType<uint8_t>
{
    // Only the constant's label; buildFunction() takes its value from sizeof.
    static constexpr const char *size = "1";
    static Val white() { return Val::int32(255); }
    static constexpr int type = Val::UINT8;
};
template <> struct PixelType<uint16_t>
{
    static constexpr const char *size = "2";
    static Val white() { return Val::int32(65535); }
    static constexpr int type = Val::UINT16;
};
template <> struct PixelType<float>
{
    static constexpr const char *size = "4";
    static Val white() { return Val::float32(1.0f); }
    static constexpr int type = Val::FLOAT;
};

} // namespace

IM_Pixmath::IM_Pixmath() : myBitDepth(IM_BitDepth::UNKNOWN) {}

IM_Pixmath::~IM_Pixmath()
{
    delete myCode;
    delete myMachineCode;
}

void
IM_Pixmath::setVariable(const char *name, float value)
{
    // A null name is stored as the empty one, and setting a name again replaces its value.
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
    // The old program goes first, so a failed compile cannot leave it runnable. myLineFunction
    // points into the machine code and has to be cleared along with it.
    delete myCode;
    myCode = nullptr;
    delete myMachineCode;
    myMachineCode = nullptr;
    myLineFunction = nullptr;
    myFunctionSymbol = -1;
    myCompileError.clear();
    myCompileErrorOffset = 0;
    if (!text || !*text)
        return false; // empty expression
    // The text has at least one character here, so the index length() - 1 below is valid.
    UT_CharString copy(text);
    if (copy.buffer()[copy.length() - 1] != ';')
        copy.append(';');

    // Held until return, because the parse, its error offset and the scanner's input are shared
    // state. Being declared after copy, it is released before the text is freed.
    OS_AutoLock lock(compileLock());
    IM_PixmathScanner::setInput(copy.buffer());
    std::vector<IM_PixmathNode *> statements;
    if (const char *failure = IM_PixmathParser::parse(statements))
    {
        myCompileError = failure;
        myCompileErrorOffset = IM_PixmathParser::getErrorOffset();
        IM_PixmathScanner::setInput("");
        return false;
    }
    bool ok = buildFunction(statements);
    // The nodes belong to this call and are freed whether or not the build worked; the program
    // does not need them afterwards.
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
        // A kind with two routines, such as ABS, gets one operand in each table.
        int operand = b.addExternal(r.address, r.label);
        (r.isFloat ? s.floatFunctions : s.intFunctions)[r.kind] = operand;
    }
    // This number is the key to the function in both the interpreter and the machine code.
    int function = b.declareFunction("pixmath_func");
    s.one = b.addConstant(Val::int32(1), "1");
    s.zero = b.addConstant(Val::int32(0), "0");
    // The program holds the address of myImages, not its contents: execute() can refill the
    // records without a new compile, but this object must stay at the address it was compiled at.
    s.images = b.addConstant(Val::pointer(&myImages), "images");
    s.resX = b.addConstant(Val::int32(myResX), "X");
    s.resY = b.addConstant(Val::int32(myResY), "Y");
    s.scaleX = b.addConstant(Val::float32(myScaleX), "scaleX");
    s.scaleY = b.addConstant(Val::float32(myScaleY), "scaleY");
    for (const auto &v : myVariables)
        s.variables[v.first] = b.addConstant(Val::float32(v.second), v.first.c_str());

    // The pixel type's channel size, white level and channel type; an
    // unknown depth has none, and the loop below then fails the build.
    int channelSize = -1;
    int resultType = -1;
    // For a 16-bit result this gives a channel size of 2, a white level of 65535 and the type
    // UINT16.
    IMwithPixelType(
        myBitDepth,
        [&](auto pixel) {
            using Type = PixelType<decltype(pixel)>;
            channelSize = b.addConstant(Val::int32(int(sizeof(pixel))), Type::size);
            s.white = b.addConstant(Type::white(), "Z");
            resultType = Type::type;
            s.pixelType = Type::type;
        },
        [] {});

    b.beginFunction(function);
    int xloop = b.addLabel("xloop");
    int cloop = b.addLabel("cloop");
    // The parameter order is a contract with computeLines(), which passes line, y, first x, last x
    // and channel count both to the machine code and in the interpreter's argument array.
    s.resultPtr = b.addParameter(Val::POINTER, "result_ptr");
    s.y = b.addParameter(Val::INT32, "y");
    s.xstart = b.addParameter(Val::INT32, "xstart");
    s.xend = b.addParameter(Val::INT32, "xend");
    s.chans = b.addParameter(Val::INT32, "chans");
    s.x = b.addLocal(Val::INT32, "x");
    s.c = b.addLocal(Val::INT32, "c");
    if (resultType >= 0)
        s.result = b.addLocal(resultType, "result");

    // Both loops test at the end, so the body runs at least once. xend is inclusive and chans is
    // not: xstart 10, xend 12 and 4 channels run the statements 12 times, for x 10 to 12 and c 0
    // to 3.
    b.addInstruction(Ins::MOVE, s.xstart, s.x, -1);
    b.placeLabel(xloop);
    b.addInstruction(Ins::MOVE, s.zero, s.c, -1);
    b.placeLabel(cloop);
    for (const IM_PixmathNode *statement : statements)
        IM_PixmathCodeGen::generate(statement, s, b);
    // Advances by the bytes of one channel, which relies on a line's channels lying next to each
    // other, pixel after pixel.
    b.addInstruction(Ins::ADD, s.resultPtr, channelSize, s.resultPtr);
    b.addInstruction(Ins::ADD, s.c, s.one, s.c);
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
    // The machine code is kept only once its entry is found; otherwise the local pointer frees it.
    // The interpreter's program is kept in both cases, since isCompiled() and execute() test that
    // one.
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
    // Replaces the list with the regions set beforehand, whatever region is wanted.
    needed = myInputRegions;
    return true;
}

// The program compiled for the pixel type over the band's lines.
struct IM_Pixmath::Computed
{
    template <typename T>
    static bool band(const IM_UnaryLines &op, Band &band)
    {
        // T goes unused: the pixel type is already compiled into the program, and the rules in
        // execute() hold the result to that depth.
        return static_cast<const IM_Pixmath &>(op).computeLines(band);
    }
};

bool
IM_Pixmath::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    // The program stores into the result at the width of the depth it was
    // compiled for: any other result is refused.
    if (!myCode || !myCode->hasFunction(myFunctionSymbol))
        return false;
    myInputs = inputs;
    // Sized before its address is taken below, since a later resize could move the records.
    myAccess.resize(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i)
        myAccess[i].set(inputs[i]);
    myImages.setInputs(myAccess.data(), uint32_t(myAccess.size()));
    myImages.result.set(result);
    Rules rules;
    // No source image is passed; the program reaches its inputs through myImages.
    rules.resultIsSource = true;
    rules.resultDepth = myBitDepth;
    rules.callingThread = true;
    const bool ok = runLines(result, nullptr, rules, IM_DepthBands<Computed>::theBands);
    // Reached after a failed run too, so no image pointers stay behind. myImages is reset by
    // assignment because the program still refers to its address.
    myInputs.clear();
    myAccess.clear();
    myImages = IM_PixmathImages();
    return ok;
}

bool
IM_Pixmath::computeLines(Band &band) const
{
    IM_Img *result = band.getResult();
    const int x0 = result->getX(), w = result->getWidth(), n = result->getChannels();
    // Without this the end-tested channel loop would still store one channel.
    if (n <= 0)
        return true;
    bool ok = true;
    int y;
    // Testing ok first means no further line is taken after a failure.
    while (ok && band.next(y))
    {
        void *line = result->getLineAddr(y);
        if (myLineFunction)
        {
            myLineFunction(line, y, x0, x0 + w - 1, n);
            continue;
        }
        // One 64-bit slot per parameter. Going through uint32_t keeps the upper half zero: a y of
        // -1 is passed as 0xFFFFFFFF and not sign-extended.
        uint64_t args[5];
        std::memcpy(&args[0], &line, sizeof line);
        args[1] = uint32_t(y);
        args[2] = uint32_t(x0);
        args[3] = uint32_t(x0 + w - 1);
        args[4] = uint32_t(n);
        // Clears ok when the interpreter fails, which ends the loop.
        myCode->run(myFunctionSymbol, args, 5, &ok);
    }
    return ok;
}
