// The node description texts of the environment.

#include "COPUI_Environment.h"

#include "IM_BitDepth.h"
#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "OP_Node.h"
#include "OP_Operator.h"
#include "PJ_Project.h"
#include "UT_ErrorList.h"
#include "UT_QuietErrors.h"
#include "UT_FrameRange.h"

#include <string>

namespace {

void
appendNumber(UT_CharString &text, long long value)
{
    text.append(std::to_string(value).c_str());
}

// A null part adds nothing, so callers can pass names and labels on without checking their
// buffers.
void
appendText(UT_CharString &text, const char *part)
{
    text.append(part ? part : "");
}

// " - " and the label of a connector, counted from 1 ("output 2 - Mask").
void
appendConnector(UT_CharString &text, const char *kind, int index, const char *label)
{
    text.append(kind);
    appendNumber(text, index + 1);
    text.append(" - ");
    appendText(text, label);
}

// Gives an empty string, not null, for a node without an operator or a label without a buffer,
// because callers append the result directly.
const char *
typeLabel(const OP_Node *node)
{
    const OP_Operator *op = node->getOperator();
    return op && op->getLabel().buffer() ? op->getLabel().buffer() : "";
}

// The default also catches NONE, so call this only for a severity above NONE, as describeNode
// does.
const char *
severityName(int severity)
{
    switch (severity)
    {
    case UT_Error::MESSAGE:
        return "Message";
    case UT_Error::WARNING:
        return "Warning";
    case UT_Error::ABORT:
        return "Abort";
    default:
        return "Fatal Error";
    }
}

// Null means the count has no fixed wording and the caller writes the number itself: 2 becomes "2
// Chans, ". Each text ends with a comma and a space because the bit depth follows.
const char *
channelText(int channels)
{
    switch (channels)
    {
    case 1:
        return "1 Chan, ";
    case 3:
        return "RGB, ";
    case 4:
        return "RGBA, ";
    default:
        return nullptr;
    }
}


} // namespace

void
COPUI_Environment::describeNode(const IM_Context &context, OP_Node *node,
                                UT_CharString &text) const
{
    if (!node)
        return;
    appendText(text, node->getName().buffer());
    text.append("(");
    text.append(typeLabel(node));
    text.append("): ");
    const UT_ErrorList &errors = node->getErrors();
    // Any severity above NONE, even a plain message, takes the place of the image information, and
    // the node is then not asked for its size.
    if (errors.getSeverity() > UT_Error::NONE)
    {
        text.append(severityName(errors.getSeverity()));
        text.append(": ");
        errors.getMessages(text);
        return;
    }
    // Without errors the line describes the first output, index 0.
    describeOutputInfo(this, context, node, 0, text);
}

void
COPUI_Environment::describeOutput(const IM_Context &context, OP_Node *node, int output,
                                  UT_CharString &text) const
{
    if (!node)
        return;
    appendText(text, node->getName().buffer());
    text.append(" (");
    text.append(typeLabel(node));
    // The kind text closes the bracket opened before the type label. Node blur1 of type Blur,
    // output 0 labelled Mask, gives "blur1 (Blur) : output 1 - Mask: ".
    appendConnector(text, ") : output ", output, node->getOutputLabel(unsigned(output)));
    text.append(": ");
    describeOutputInfo(this, context, node, output, text);
}

void
COPUI_Environment::describeConnection(const IM_Context &context, OP_Node *source, int output,
                                      OP_Node *destination, int input,
                                      UT_CharString &text) const
{
    if (!source || !destination)
        return;
    appendText(text, source->getName().buffer());
    text.append(" to ");
    appendText(text, destination->getName().buffer());
    appendConnector(text, " (input ", input, destination->getInputLabel(unsigned(input)));
    text.append("): ");
    // The information comes from the source's output, since that is the image the connection
    // carries; the destination supplies only its name and input label.
    describeOutputInfo(this, context, source, output, text);
}

// Each part stands alone: when the node cannot give its size, image description or sample range,
// that part is left out and the others are still written.
void
COPUI_Environment::describeOutputInfo(const COPUI_Environment *environment,
                                      const IM_Context &context, OP_Node *node, int output,
                                      UT_CharString &text)
{
    if (!node)
        return;
    UT_QuietErrors quiet;
    // The queries need a context that refers to this output, so a copy is changed and the caller's
    // context stays as it was.
    IM_Context at(context);
    at.setReferenceKind(IM_Context::OUTPUT);
    at.setReferenceIndex(output);
    int width = 0, height = 0;
    const bool sized = node->getFullSize(width, height, at);
    if (sized)
    {
        appendNumber(text, width);
        text.append("x");
        appendNumber(text, height);
    }
    IM_ImgDesc desc;
    if (node->getInfo(desc, at))
    {
        const IM_Region &window = desc.getWindow();
        const bool moved = window.getX() != 0 || window.getY() != 0;
        // The window is written only when it tells more than the full size. A 1920x1080 image with
        // a 100x50 window at 10,20 gives "1920x1080 ( 100x50 @ 10,20 )"; a window equal to the
        // full size at 0,0 adds nothing.
        if (!sized || window.getWidth() != width || window.getHeight() != height || moved)
        {
            text.append(" ( ");
            appendNumber(text, window.getWidth());
            text.append("x");
            appendNumber(text, window.getHeight());
            if (moved)
            {
                text.append(" @ ");
                appendNumber(text, window.getX());
                text.append(",");
                appendNumber(text, window.getY());
            }
            text.append(" )");
        }
        text.append(", ");
        if (const char *channels = channelText(desc.getChannels()))
            text.append(channels);
        else
        {
            appendNumber(text, desc.getChannels());
            text.append(" Chans, ");
        }
        const char *depth = IM_BitDepth::getName(desc.getBitDepth());
        text.append(depth ? depth : "");
        // A data kind other than 0, 1 or 2 adds no text.
        switch (desc.getDataKind())
        {
        case 0:
            text.append(", Linear");
            break;
        case 1:
            text.append(", Log");
            break;
        case 2:
            text.append(", Video");
            break;
        default:
            break;
        }
    }
    // The range is written in the project's user time, so without a project there is nothing to
    // format it with. The environment may be null here because the method is static.
    PJ_Project *project = environment ? environment->getProject() : nullptr;
    UT_FrameRange range;
    if (project && node->getSampleRange(range, IM_Context::OUTPUT, output))
    {
        text.append(", ");
        project->getUserTime().format(range.getStart(), text);
        text.append(" to ");
        project->getUserTime().format(range.getLast(), text);
    }
}
