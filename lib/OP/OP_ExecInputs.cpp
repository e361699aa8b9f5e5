// OP_Exec: the defaults of the cook interface and the questions a node asks
// of its inputs.

#include "OP_Exec.h"

#include "IM_Context.h"
#include "OP_Error.h"
#include "UT_CharString.h"
#include "UT_String.h"

// Supplies the answers a node gives when its type overrides nothing, and carries questions to its
// inputs. A question about an input goes through inputSource, which finds the connected node and
// re-aims the context, and then to that node's own cached query or step builder. The default full
// size and sample range come from input 0 this way, while the default descriptor comes from the
// kept list of whichever node resolveRequest settles on.
int
OP_Exec::getNumViewerOutputs() const
{
    return 0;
}

void
OP_Exec::getViewerDefault(int &index, int &kind) const
{
    index = 0;
    kind = IM_Context::OUTPUT;
}

void
OP_Exec::getViewerOutputLabel(int index, UT_CharString &out) const
{
    out = "Viewer Output ";
    out.append(UTintToText(index));
}

bool
OP_Exec::checkInputs(const IM_Context &)
{
    return true;
}

EXEC_ProcessNode *
OP_Exec::cook(const IM_Context &, EXEC_ProcessList &)
{
    return nullptr;
}

// On failure the error is added to this node, the one with the open input, and aimed is left as it
// was.
OP_Exec *
OP_Exec::inputSource(unsigned index, const IM_Context &context, IM_Context &aimed)
{
    OP_Exec *source = execOf(getInput(index));
    if (!source)
    {
        error(OP_Error::NOT_CONNECTED, getInputLabel(index));
        return nullptr;
    }
    aimed = context;
    // The source may have several outputs: if input 1 is wired to its output 2, the context then
    // asks for output 2, whatever reference the caller's context held.
    aimed.setReferenceIndex(int(getInputOutputIndex(index)));
    aimed.setReferenceKind(IM_Context::OUTPUT);
    return source;
}

bool
OP_Exec::getInputInfo(IM_ImgDesc &desc, const IM_Context &context, unsigned index)
{
    IM_Context aimed;
    OP_Exec *source = inputSource(index, context, aimed);
    return source && source->getInfo(desc, aimed);
}

bool
OP_Exec::getInputFullSize(int &width, int &height, const IM_Context &context, unsigned index)
{
    IM_Context aimed;
    OP_Exec *source = inputSource(index, context, aimed);
    return source && source->getFullSize(width, height, aimed);
}

bool
OP_Exec::getInputSampleRange(UT_FrameRange &range, unsigned index)
{
    IM_Context aimed;
    // A default context is enough, since only the output index is read back from it.
    OP_Exec *source = inputSource(index, IM_Context(), aimed);
    return source && source->getSampleRange(range, IM_Context::OUTPUT, aimed.getReferenceIndex());
}

EXEC_ProcessNode *
OP_Exec::getInputStep(unsigned index, const IM_Context &context, EXEC_ProcessList &list)
{
    IM_Context aimed;
    OP_Exec *source = inputSource(index, context, aimed);
    return source ? source->getOutputOp(aimed, list) : nullptr;
}

bool
OP_Exec::computeInfo(IM_ImgDesc &desc, const IM_Context &context)
{
    // The descriptor of the step getOutputOp would answer, read from the
    // kept list that answers it rather than from a copy of everything
    // upstream.
    IM_Context resolved;
    OP_Exec *node = resolveRequest(context, resolved);
    if (!node)
        return false;
    // The list is kept on the resolved node, which may be far upstream of this one.
    KeptPtr kept = node->keptFor(resolved);
    return kept && keptDesc(*kept, desc);
}

// Loops instead of recursing, so a long run of disabled nodes nests no calls.
OP_Exec *
OP_Exec::resolveRequest(const IM_Context &context, IM_Context &resolved)
{
    OP_Exec *node = this;
    IM_Context current(context);
    for (;;)
    {
        IM_Context aimed;
        // Tested before the reference kind: a disabled node asked for its input 2 still answers
        // with its input 0.
        if (node->myDisabled)
        {
            node = node->inputSource(0, current, aimed);
            if (!node)
                return nullptr;
            current = aimed;
            continue;
        }
        if (current.getReferenceKind() == IM_Context::INPUT)
        {
            int n = current.getReferenceIndex();
            if (n < 0 || unsigned(n) >= node->getNumInputs())
            {
                node->error(OP_Error::NOT_CONNECTED, node->getInputLabel(unsigned(n)));
                return nullptr;
            }
            IM_Context output(current);
            output.setReferenceKind(IM_Context::OUTPUT);
            node = node->inputSource(unsigned(n), output, aimed);
            if (!node)
                return nullptr;
            current = aimed;
            continue;
        }
        // Only the node finally reached is checked, not those passed through.
        if (!node->checkInputs(current))
            return nullptr;
        resolved = current;
        return node;
    }
}

bool
OP_Exec::computeFullSize(int &width, int &height, const IM_Context &context)
{
    IM_Context output(context);
    output.setReferenceIndex(0);
    output.setReferenceKind(IM_Context::OUTPUT);
    return getInputFullSize(width, height, output, 0);
}

// Kind and index are ignored, so each output gets the same range; with input 0 unconnected this
// fails.
bool
OP_Exec::computeSampleRange(UT_FrameRange &range, int, int)
{
    return getInputSampleRange(range, 0);
}
