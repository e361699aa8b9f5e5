/*
 * Turns the arguments of one script command into the text of a node in the open project file. A
 * typical command builds a VONK_NodeWriter on the stack, reports every problem it finds through
 * it, returns 0 if the writer has failed, and only then adds the parameter lines and writes the
 * node. Checks do not return early, so one run can report several mistakes. Commands that take
 * just a second image share one helper, driven by a small record of their texts. Optional
 * arguments that are left out produce no line in the node.
 */
#include "VONK_BuiltInsCommands.h"

#include "VONK_NodeWriter.h"

#include <string>
#include <vector>

namespace {

// matchWord() gives an index into a table like this, or a negative number for no match, and the
// same index then picks the word to write. The table length is passed by hand at each call, so it
// must change with the table.
const char *const theLuminances[] = {"film", "ntsc", "pal"};
const char *const theStandards[] = {"ntsc", "pal"};
// The order is tied to the flags in cmdFlipflop: 0 writes rotate, 1 writes fliph and 2 writes
// flipv.
const char *const theDirections[] = {"rotate", "horizontal", "vertical"};
const char *const theFit[] = {"fit"};
const char *const theVideoTypes[] = {"ntsc", "pal"};
const char *const theFixMethods[] = {"intensity", "saturation"};
// Runs parallel to theFixMethods: "saturation" is matched there at index 1 and written as "sat"
// from here. Both tables must keep the same order.
const char *const theFixWords[] = {"int", "sat"};

// An exact, case-sensitive comparison: "16" matches but "016" does not. The text must not be null,
// so callers test has() first.
bool
isOneOf(const char *text, std::initializer_list<const char *> words)
{
    for (const char *word : words)
        if (std::string(text) == word)
            return true;
    return false;
}

// The divisor of the output-side levels: the largest code value of the
// bit depth given to the command.
const char *
outputDivisor(const char *depth)
{
    // Depth "32" falls through to "1". Callers get here only after the depth has been checked
    // against 8, 16 and 32, so no other text reaches that last case.
    std::string d = depth;
    return d == "8" ? "255" : d == "16" ? "65535" : "1";
}

//---------------------------------------------------------------------------
// Commands with a second image.

struct SecondImage
{
    const char *command;
    const char *title;    // of the "missing" message
    // May differ from the command name: the difference command says "diff" in its messages, while
    // its node type stays "difference".
    const char *word;     // of the other messages
    const char *head;
};

// Argument 0 is the second image. It has to be found before the node is written, since the writer
// carries the result from one call to the other. The messages are built in named strings so that
// the pointers passed on stay valid during the calls. For "difference" the first one reads "Diff
// command missing b input image."
int
secondImageCommand(const SecondImage &c, PI_OpenFile *file, const char *previous, unsigned count,
                   const char *const *args, char **newNode)
{
    VONK_NodeWriter w(c.command, c.title, file, previous, count, args);
    std::string missing = std::string(c.title) + " command missing b input image.";
    std::string unable = std::string("Unable to determine ") + c.word + " b input image info.";
    std::string written = std::string("Error writing ") + c.word + " node to file.";
    w.findSecondImage(0, missing.c_str(), unable.c_str());
    return w.writeWithImage(c.head, written.c_str(), newNode);
}

} // namespace

namespace VONK_BuiltInsDetail {

// The node head is joined from adjacent literals, so type must be a string literal: "add" gives "
// = add( ". The command name goes to the writer, and title and word supply the message texts.
#define VONK_SECOND_IMAGE(fn, command, title, word, type)                                         \
    VONK_COMMAND(fn)                                                                              \
    {                                                                                             \
        static const SecondImage c = {command, title, word, " = " type "( "};                     \
        return secondImageCommand(c, file, previous, count, args, newNode);                       \
    }

VONK_SECOND_IMAGE(cmdAdd, "add", "Add", "add", "add")
VONK_SECOND_IMAGE(cmdAtop, "atop", "Atop", "atop", "atop")
VONK_SECOND_IMAGE(cmdDifference, "difference", "Diff", "diff", "difference")
VONK_SECOND_IMAGE(cmdInside, "inside", "Inside", "inside", "inside")
VONK_SECOND_IMAGE(cmdMultiply, "multiply", "Multiply", "multiply", "multiply")
VONK_SECOND_IMAGE(cmdOutside, "outside", "Outside", "outside", "outside")
VONK_SECOND_IMAGE(cmdOver, "over", "Over", "over", "over")
VONK_SECOND_IMAGE(cmdSubtract, "subtract", "Subtract", "subtract", "subtract")
VONK_SECOND_IMAGE(cmdUnder, "under", "Under", "under", "under")

VONK_COMMAND(cmdDissolve)
{
    // The amount comes first and the image second, so this cannot use secondImageCommand(), which
    // looks for the image at argument 0.
    VONK_NodeWriter w("dissolve", "Dissolve", file, previous, count, args);
    if (!w.has(0))
        w.error("Dissolve command missing amount.");
    w.checkNumber(0, "amount");
    w.findSecondImage(1, "Dissolve command missing b input image.",
                      "Unable to determine dissolve b input image info.");
    // There is no failed() return before this point, so the test keeps a missing amount from being
    // added as a line.
    if (w.has(0))
        w.addLine("  dissolve: ", w.arg(0));
    return w.writeWithImage(" = dissolve( ", "Error writing dissolve node to file.", newNode);
}

//---------------------------------------------------------------------------
// Commands on the previous node.

VONK_COMMAND(cmdBitdepth)
{
    // Takes a depth alone, or a depth followed by all four levels.
    VONK_NodeWriter w("bitdepth", "Bitdepth", file, previous, count, args);
    if (!w.has(0))
        w.error("Bitdepth command missing bit depth.");
    else if (!isOneOf(w.arg(0), {"8", "16", "32"}))
        w.error("Bitdepth command has unknown bit depth.");
    w.checkTooMany(5);
    // Five arguments are the depth plus four levels. The flag decides both the checks here and the
    // lines below, so no level is written without having been checked.
    bool levels = w.count() == 5;
    if (levels)
    {
        w.checkSize(1, "black in level");
        w.checkSize(2, "black out level");
        w.checkSize(3, "white in level");
        w.checkSize(4, "white out level");
    }
    if (w.failed())
        return 0;
    w.addFixedQuoted("  bit_depth: ", w.arg(0), "bit");
    if (levels)
    {
        // The two input levels are passed with $Z, but the output levels follow the new depth: for
        // "16" they are passed with "65535".
        const char *out = outputDivisor(w.arg(0));
        w.addSize("  black_in: ", w.arg(1), "$Z");
        w.addSize("  black_out: ", w.arg(2), out);
        w.addSize("  white_in: ", w.arg(3), "$Z");
        w.addSize("  white_out: ", w.arg(4), out);
    }
    return w.write(" = bitdepth( ", true, "Error writing bitdepth node to file.", newNode);
}

VONK_COMMAND(cmdBlur)
{
    VONK_NodeWriter w("blur", "Blur", file, previous, count, args);
    if (!w.has(0))
        w.error("Blur command missing kernel size.");
    w.checkTooMany(1);
    w.checkSize(0, "kernel size");
    if (w.failed())
        return 0;
    // The kernel has a single size for both directions, and it is taken against $W.
    w.addSize("  kernel_size: ", w.arg(0), "$W");
    return w.write(" = blur( ", true, "Error writing blur node to file.", newNode);
}

VONK_COMMAND(cmdBrightness)
{
    VONK_NodeWriter w("brightness", "Brightness", file, previous, count, args);
    if (!w.has(0))
        w.error("Brightness command missing brightness value.");
    w.checkTooMany(2);
    w.checkNumber(0, "brightness value");
    // The offset is optional. It is checked here in any case, but its line is added only when two
    // arguments were given.
    w.checkNumber(1, "offset value");
    if (w.failed())
        return 0;
    w.addLine("  brightness: ", w.arg(0));
    if (w.count() == 2)
        w.addLine("  offset: ", w.arg(1));
    return w.write(" = brightness( ", true, "Error writing brightness node to file.", newNode);
}

VONK_COMMAND(cmdChannelswap)
{
    // Each character of the first argument names the source of one output channel, in order. "bgr"
    // gives three channels, read from input1.blue, input1.green and input1.red.
    static const char *const slotNames[] = {"red", "green", "blue", "alpha"};
    VONK_NodeWriter w("channelswap", "Channelswap", file, previous, count, args);
    if (!w.has(0))
        w.error("Channelswap command amount value.");
    std::vector<std::string> sources;
    // Also runs after a missing argument was reported, so it relies on arg(0) giving a terminated
    // string even then.
    for (const char *c = w.arg(0); *c; ++c)
    {
        // The cast matters: tolower() is undefined for negative values other than EOF, which a
        // plain char can hold for non-ASCII text.
        char ch = char(tolower(static_cast<unsigned char>(*c)));
        switch (ch)
        {
        case '0': sources.push_back("black"); break;
        case '1': case 'r': sources.push_back("input1.red"); break;
        case '2': case 'g': sources.push_back("input1.green"); break;
        case '3': case 'b': sources.push_back("input1.blue"); break;
        case '4': case 'a': sources.push_back("input1.alpha"); break;
        // These digits have no colour name and are passed on as numbers: '7' gives "input1.7".
        case '5': case '6': case '7': case '8': case '9':
            sources.push_back(std::string("input1.") + ch);
            break;
        case 'l': sources.push_back("input1.luminance"); break;
        case 'z': sources.push_back("white"); break;
        // A bad character adds no source and the scan goes on, so each one is reported. The short
        // list is never written, because failed() is tested first.
        default: w.error("Channelswap command bad channel value."); break;
        }
    }
    // An unknown word also leaves a negative value but reports an error, so after the failed()
    // test a negative value can only mean that no luminance was given.
    int luminance = -1;
    if (w.has(1))
    {
        luminance = VONK_NodeWriter::matchWord(w.arg(1), theLuminances, 3);
        if (luminance < 0)
            w.error("Channelswap command has unknown luminance.");
    }
    w.checkTooMany(2);
    if (w.failed())
        return 0;
    w.addLine("  channels_out: ", std::to_string(sources.size()).c_str());
    // The names come first and the values follow in a braced block, both in source order, so entry
    // i of one belongs to entry i of the other. With more than four channels the slot names start
    // over at red, while the index in the block keeps counting.
    std::string list = "  channel_list:";
    for (size_t i = 0; i < sources.size(); ++i)
        list += std::string(" swap_channel_") + slotNames[i % 4];
    list += "\n  {\n";
    for (size_t i = 0; i < sources.size(); ++i)
        list += "    channel_list[" + std::to_string(i) + "]: \"" + sources[i] + "\";\n";
    list += "  }\n";
    w.addText(list.c_str());
    if (luminance >= 0)
        w.addLine("  luminance_type: ", theLuminances[luminance]);
    return w.write(" = channelswap( ", true, "Error writing channelswap node to file.", newNode);
}

VONK_COMMAND(cmdColorbars)
{
    // Needs no previous node: the head has closed, empty parentheses and false is passed to
    // write(). Commands that work on the previous node leave the head open and pass true.
    VONK_NodeWriter w("colorbars", "ColorBars", file, previous, count, args);
    int standard = -1;
    if (!w.has(0))
        w.error("ColorBars command missing standard.");
    else if ((standard = VONK_NodeWriter::matchWord(w.arg(0), theStandards, 2)) < 0)
        w.error("ColorBars command has unknown standard.");
    if (!w.has(1))
        w.error("ColorBars command missing intensity.");
    else if (!isOneOf(w.arg(1), {"75", "100"}))
        w.error("ColorBars command has unknown intensity.");
    if (!w.has(2))
        w.error("ColorBars command missing bit depth.");
    else if (!isOneOf(w.arg(2), {"8", "16", "32"}))
        w.error("ColorBars command has unknown bit depth.");
    if (!w.has(3))
        w.error("ColorBars command missing nubmer of channels.");
    else if (!isOneOf(w.arg(3), {"rgb", "rgba"}))
        w.error("ColorBars command has unknown number of channels.");
    w.checkTooMany(4);
    if (w.failed())
        return 0;
    // The index is valid here, because every path that leaves it at -1 has reported an error.
    w.addLine("  standard: ", theStandards[standard]);
    w.addFixedQuoted("  intensity: ", w.arg(1), "pcent");
    w.addFixedQuoted("  bit_depth: ", w.arg(2), "bit");
    w.addFixedQuoted("  output: ", w.arg(3));
    return w.write(" = colorbars(  )\n", false, "Error writing colorbars node to file.", newNode);
}

VONK_COMMAND(cmdColor)
{
    static const char *const valueNames[] = {"red", "green", "blue", "alpha"};
    VONK_NodeWriter w("color", "Color", file, previous, count, args);
    if (!w.has(0))
        w.error("Color command missing width.");
    w.checkNumber(0, "width");
    if (!w.has(1))
        w.error("Color command missing height.");
    w.checkNumber(1, "height");
    if (!w.has(2))
        w.error("Color command missing bit depth.");
    else if (!isOneOf(w.arg(2), {"8", "16", "32"}))
        w.error("Color command has unknown bit depth.");

    // The kind picks the colour values that follow it, by name.
    std::vector<int> values;
    // Stays null, with values empty, when the kind is missing or unknown. Both cases report an
    // error, so the null is not used below.
    const char *output = nullptr;
    if (!w.has(3))
        w.error("Color command missing nubmer of channels.");
    else if (isOneOf(w.arg(3), {"a", "alpha"}))
        values = {3}, output = "alpha";
    else if (isOneOf(w.arg(3), {"rgb"}))
        values = {0, 1, 2}, output = "rgb";
    else if (isOneOf(w.arg(3), {"rgba"}))
        values = {0, 1, 2, 3}, output = "rgba";
    else
        w.error("Color command has unknown number of channels.");
    for (size_t i = 0; i < values.size(); ++i)
    {
        // Arguments 0 to 3 are width, height, depth and kind, so the colour values start at 4. For
        // "alpha" the one value is argument 4, named through index 3.
        unsigned at = unsigned(4 + i);
        std::string name = valueNames[values[i]];
        if (!w.has(at))
            w.error(("Color command missing " + name + " value.").c_str());
        else
            w.checkNumber(at, (name + " value").c_str());
    }
    // The limit depends on the kind: 5 arguments for alpha, 7 for rgb and 8 for rgba. With an
    // unknown kind it is 4, so any values after it are reported as too many.
    w.checkTooMany(unsigned(4 + values.size()));
    if (w.failed())
        return 0;
    w.addLine("  size.width: ", w.arg(0));
    w.addLine("  size.height: ", w.arg(1));
    w.addFixedQuoted("  bit_depth: ", w.arg(2), "bit");
    w.addFixedQuoted("  output: ", output);
    // Opens the block that the value lines go into; the closing brace must be added after the last
    // of them.
    w.addText("  color\n  {\n");
    for (size_t i = 0; i < values.size(); ++i)
        w.addLine((std::string("     ") + valueNames[values[i]] + ": ").c_str(),
                  w.arg(unsigned(4 + i)));
    w.addText("  }\n");
    return w.write(" = color(  )\n", false, "Error writing color node to file.", newNode);
}

VONK_COMMAND(cmdContrast)
{
    VONK_NodeWriter w("contrast", "Contrast", file, previous, count, args);
    if (!w.has(0))
        w.error("Contrast command missing contrast value.");
    w.checkTooMany(2);
    w.checkNumber(0, "contrast value");
    w.checkNumber(1, "pivot value");
    if (w.failed())
        return 0;
    w.addLine("  contrast: ", w.arg(0));
    // Like the brightness offset, the pivot is written only if it was given.
    if (w.count() == 2)
        w.addLine("  pivot: ", w.arg(1));
    return w.write(" = contrast( ", true, "Error writing contrast node to file.", newNode);
}

VONK_COMMAND(cmdFlipflop)
{
    VONK_NodeWriter w("flipflop", "FlipFlop", file, previous, count, args);
    // Collecting flags first makes the order of the words irrelevant and merges repeats: "vertical
    // rotate" writes the rotate line and then the flipv line.
    bool given[3] = {false, false, false};
    if (!w.has(0))
        w.error("Too few arguments for flipflop command.");
    for (unsigned i = 0; i < w.count(); ++i)
    {
        int direction = VONK_NodeWriter::matchWord(w.arg(i), theDirections, 3);
        if (direction < 0)
        {
            w.error("FlipFlop command has unknown direction.");
            // Only the first unknown word is reported.
            break;
        }
        given[direction] = true;
    }
    // Counts words, not distinct directions, so a repeated word uses up one of the three places.
    w.checkTooMany(3);
    if (w.failed())
        return 0;
    if (given[0])
        w.addText("  rotate: 1;\n");
    if (given[1])
        w.addText("  fliph: 1;\n");
    if (given[2])
        w.addText("  flipv: 1;\n");
    return w.write(" = flipflop( ", true, "Error writing flipflop node to file.", newNode);
}

VONK_COMMAND(cmdGamma)
{
    VONK_NodeWriter w("gamma", "Gamma", file, previous, count, args);
    if (!w.has(0))
        w.error("Gamma command missing gamma value.");
    w.checkTooMany(1);
    w.checkNumber(0, "gamma value");
    if (w.failed())
        return 0;
    w.addLine("  gamma: ", w.arg(0));
    return w.write(" = gamma( ", true, "Error writing gamma node to file.", newNode);
}

VONK_COMMAND(cmdInvert)
{
    // No argument is turned into a line, so there is no failed() test here: the writer goes
    // straight to write() with any error already reported to it.
    VONK_NodeWriter w("invert", "Invert", file, previous, count, args);
    w.checkTooMany(0);
    return w.write(" = invert( ", true, "Error writing invert node to file.", newNode);
}

VONK_COMMAND(cmdLintolog)
{
    VONK_NodeWriter w("lintolog", "Lintolog", file, previous, count, args);
    w.checkTooMany(5);
    // The five values are used only as a full set. Without them the node gets no parameter lines,
    // and "manual" is written only together with the values.
    bool manual = w.count() == 5;
    if (manual)
    {
        w.checkNumber(0, "reference black");
        w.checkNumber(1, "reference white");
        w.checkSize(2, "linear white");
        w.checkNumber(3, "film gamma");
        w.checkNumber(4, "display gamma");
    }
    if (w.failed())
        return 0;
    if (manual)
    {
        w.addText("  conversion: \"manual\";\n");
        w.addLine("  reference_black: ", w.arg(0));
        w.addLine("  reference_white: ", w.arg(1));
        w.addSize("  linear_white: ", w.arg(2), "$Z");
        w.addLine("  film_gamma: ", w.arg(3));
        w.addLine("  display_gamma: ", w.arg(4));
    }
    return w.write(" = lintolog( ", true, "Error writing lintolog node to file.", newNode);
}

VONK_COMMAND(cmdLogtolin)
{
    VONK_NodeWriter w("logtolin", "Logtolin", file, previous, count, args);
    if (!w.has(0))
        w.error("Logtolin command missing bit depth.");
    else if (!isOneOf(w.arg(0), {"8", "16", "32"}))
        w.error("Logtolin command has unknown bit depth.");
    w.checkTooMany(7);
    // The usable forms are the depth alone (1 argument), the depth with five values (6), and those
    // plus a soft clip (7).
    bool levels = w.count() == 6 || w.count() == 7;
    if (levels)
    {
        w.checkNumber(1, "reference black");
        w.checkNumber(2, "reference white");
        w.checkSize(3, "linear white");
        w.checkNumber(4, "film gamma");
        w.checkNumber(5, "display gamma");
        // Called for the six-argument form too, where argument 6 is absent; the soft clip lines
        // below have their own test of the count.
        w.checkNumber(6, "soft clip");
    }
    if (w.failed())
        return 0;
    std::string depth = w.arg(0);
    // The depth was checked above, so the last case stands for "32" alone.
    w.addFixedQuoted("  conversion: ", depth == "8"    ? "tolinear8"
                                       : depth == "16" ? "tolinear16"
                                                       : "tolinearfloat");
    if (levels)
    {
        w.addLine("  reference_black: ", w.arg(1));
        w.addLine("  reference_white: ", w.arg(2));
        // Linear white is taken against the depth being converted to, "255" for 8, whereas
        // cmdLintolog uses $Z.
        w.addSize("  linear_white: ", w.arg(3), outputDivisor(w.arg(0)));
        w.addLine("  film_gamma: ", w.arg(4));
        w.addLine("  display_gamma: ", w.arg(5));
        if (w.count() == 7)
        {
            // The switch and its value are written as a pair, so a node without a soft clip has
            // neither line.
            w.addText("  do_soft_clip: 1;\n");
            w.addLine("  soft_clip: ", w.arg(6));
        }
    }
    return w.write(" = logtolin( ", true, "Error writing logtolin node to file.", newNode);
}

VONK_COMMAND(cmdMonochrome)
{
    VONK_NodeWriter w("monochrome", "Monochrome", file, previous, count, args);
    w.checkNumber(0, "amount");
    int luminance = -1;
    // The word is matched only if a second argument exists, so -1 without an error means it was
    // left out. Arguments go by position: a luminance can be given only after an amount.
    if (w.has(1) && (luminance = VONK_NodeWriter::matchWord(w.arg(1), theLuminances, 3)) < 0)
        w.error("Monochrome command has unknown luminance.");
    w.checkTooMany(2);
    if (w.failed())
        return 0;
    if (w.has(0))
        w.addLine("  amount: ", w.arg(0));
    if (luminance >= 0)
        w.addLine("  luminance: ", theLuminances[luminance]);
    return w.write(" = monochrome( ", true, "Error writing monochrome node to file.", newNode);
}

VONK_COMMAND(cmdRead)
{
    VONK_NodeWriter w("read", "Read", file, previous, count, args);
    if (!w.has(0))
        w.error("Read command missing image file.");
    w.checkTooMany(1);
    if (w.failed())
        return 0;
    // Free text from the user goes through addQuoted(). In these commands addFixedQuoted() gets
    // only literals or words already checked against a fixed list.
    w.addQuoted("  full.file_info.file_id: ", w.arg(0));
    return w.write(" = imagein(  )\n", false, "Error writing image in node to file.", newNode);
}

VONK_COMMAND(cmdResize)
{
    VONK_NodeWriter w("resize", "Resize", file, previous, count, args);
    // A leading "fit" moves the sizes along by one. "fit 50p 40p" has its width at 1 and height at
    // 2 with a limit of three arguments; "50p 40p" has them at 0 and 1 with a limit of two.
    bool fit = w.has(0) && VONK_NodeWriter::matchWord(w.arg(0), theFit, 1) == 0;
    unsigned first = fit ? 1 : 0;
    if (!w.has(first))
        w.error("Resize command missing width.");
    if (!w.has(first + 1))
        w.error("Resize command missing height.");
    w.checkTooMany(first + 2);
    w.checkSize(first, "width");
    w.checkSize(first + 1, "height");
    if (w.failed())
        return 0;
    w.addSize("  size.width: ", w.arg(first), "$W");
    w.addSize("  size.height: ", w.arg(first + 1), "$H");
    if (fit)
        w.addText("  fit: 1;\n");
    return w.write(" = resize( ", true, "Error writing resize node to file.", newNode);
}

VONK_COMMAND(cmdRotate)
{
    VONK_NodeWriter w("rotate", "Rotate", file, previous, count, args);
    if (!w.has(0))
        w.error("Rotate command missing angle.");
    // The pivot needs both coordinates. Two arguments are refused here and more than three below,
    // which leaves one or three for the lines that follow.
    if (w.count() == 2)
        w.error("Rotate command missing pivot y.");
    w.checkTooMany(3);
    w.checkNumber(0, "angle");
    w.checkSize(1, "pivot x");
    w.checkSize(2, "pivot y");
    if (w.failed())
        return 0;
    w.addLine("  rotate: ", w.arg(0));
    if (w.count() == 3)
    {
        w.addSize("  pivot.x: ", w.arg(1), "$W");
        w.addSize("  pivot.y: ", w.arg(2), "$H");
    }
    // Rotate, scale and translate all write a node of type transform and differ only in the lines
    // they add.
    return w.write(" = transform( ", true, "Error writing rotate node to file.", newNode);
}

VONK_COMMAND(cmdScale)
{
    VONK_NodeWriter w("scale", "Scale", file, previous, count, args);
    if (!w.has(0))
        w.error("Scale command missing width.");
    if (!w.has(1))
        w.error("Scale command missing height.");
    // The same pairing rule as for rotate, after two required sizes: two or four arguments are
    // accepted.
    if (w.count() == 3)
        w.error("Scale command missing pivot y.");
    w.checkTooMany(4);
    w.checkSize(0, "width");
    w.checkSize(1, "height");
    w.checkSize(2, "pivot x");
    w.checkSize(3, "pivot y");
    if (w.failed())
        return 0;
    // Horizontal values go with $W and vertical ones with $H, for the scale as well as for the
    // pivot. Swapping them would change the result on images that are not square.
    w.addSize("  scale.width: ", w.arg(0), "$W");
    w.addSize("  scale.height: ", w.arg(1), "$H");
    if (w.count() == 4)
    {
        w.addSize("  pivot.x: ", w.arg(2), "$W");
        w.addSize("  pivot.y: ", w.arg(3), "$H");
    }
    return w.write(" = transform( ", true, "Error writing scale node to file.", newNode);
}

VONK_COMMAND(cmdTranslate)
{
    VONK_NodeWriter w("translate", "Translate", file, previous, count, args);
    if (!w.has(0))
        w.error("Translate command missing offsetx.");
    if (!w.has(1))
        w.error("Translate command missing offsety.");
    w.checkTooMany(2);
    w.checkSize(0, "offsetx");
    w.checkSize(1, "offsety");
    if (w.failed())
        return 0;
    // Each offset is taken against the image side it moves along.
    w.addSize("  offset.x: ", w.arg(0), "$W");
    w.addSize("  offset.y: ", w.arg(1), "$H");
    return w.write(" = transform( ", true, "Error writing translate node to file.", newNode);
}

VONK_COMMAND(cmdUnsharpmask)
{
    VONK_NodeWriter w("unsharpmask", "Unsharpmask", file, previous, count, args);
    if (!w.has(0))
        w.error("Unsharpmask command missing mask amount.");
    if (!w.has(1))
        w.error("Unsharpmask command missing kernel size.");
    w.checkTooMany(2);
    // The amount is a plain number, while the kernel is a size, taken against $W as in cmdBlur.
    w.checkNumber(0, "mask amount");
    w.checkSize(1, "kernel size");
    if (w.failed())
        return 0;
    w.addLine("  mask_amount: ", w.arg(0));
    w.addSize("  kernel_size: ", w.arg(1), "$W");
    return w.write(" = unsharpmask( ", true, "Error writing unsharpmask node to file.", newNode);
}

VONK_COMMAND(cmdVideosafe)
{
    VONK_NodeWriter w("videosafe", "Videosafe", file, previous, count, args);
    // Both indexes are valid once failed() has been passed, since each path that leaves one at -1
    // reports an error. "pal saturation" sets both to 1 and writes pal and sat.
    int type = -1, method = -1;
    if (!w.has(0))
        w.error("Videosafe command missing video type.");
    else if ((type = VONK_NodeWriter::matchWord(w.arg(0), theVideoTypes, 2)) < 0)
        w.error("Videosafe command has unknown video type.");
    if (!w.has(1))
        w.error("Videosafe command missing fix method.");
    else if ((method = VONK_NodeWriter::matchWord(w.arg(1), theFixMethods, 2)) < 0)
        w.error("Videosafe command has unknown fix method.");
    w.checkTooMany(2);
    if (w.failed())
        return 0;
    w.addLine("  videotype: ", theVideoTypes[type]);
    w.addLine("  fixmethod: ", theFixWords[method]);
    return w.write(" = videosafe( ", true, "Error writing videosafe node to file.", newNode);
}

VONK_COMMAND(cmdWrite)
{
    VONK_NodeWriter w("write", "Write", file, previous, count, args);
    if (!w.has(0))
        w.error("Write command missing file type.");
    if (!w.has(1))
        w.error("Write command missing output file path.");
    w.checkTooMany(2);
    if (w.failed())
        return 0;
    // The file type is not compared with any list here, so an unknown type is written to the node
    // as given.
    w.addQuoted("  path.format: ", w.arg(0));
    w.addQuoted("  path.file_id: ", w.arg(1));
    // The output node is nobody's input: the next command takes the node
    // before it.
    return w.write(" = imageout( ", true, "Error writing image out node to file.", newNode, false);
}

VONK_COMMAND(cmdPixmath)
{
    VONK_NodeWriter w("pixmath", "Pixmath", file, previous, count, args);
    if (!w.has(0))
        w.error("Pixmath command missing expression.");
    // The whole expression must arrive as one argument. If it is split at its spaces, the extra
    // words are reported as too many. Its syntax is not looked at here.
    w.checkTooMany(1);
    if (w.failed())
        return 0;
    w.addQuoted("  expression: ", w.arg(0));
    return w.write(" = pixmath( ", true, "Error writing pixmath node to file.", newNode);
}

} // namespace VONK_BuiltInsDetail
