// COP_BaseReader: keeping the text of what the load could not take.
#include "COP_BaseReader.h"

#include "COP_BaseReaderPrivate.h"

#include "FRD_Scanner.h"
#include "FRD_Value.h"
#include "OP_KeptText.h"
#include "OP_Node.h"
#include "UT_CharString.h"
#include "UT_String.h"

#include <string>

namespace {

std::string
scannedText(FRD_Scanner *scanner, size_t begin, size_t end)
{
    UT_CharString out;
    if (scanner)
        scanner->getText(begin, end, out);
    return text(out.buffer());
}

} // namespace

void
COP_BaseReader::endNodeText(size_t begin, size_t end)
{
    // The bottom frame is the reader's network; its frame below a node
    // block's frame holds the network the block was read into.
    if (myFrames.size() < 2 || !myFrames.back().keep)
        return;
    const Frame &frame = myFrames.back();
    const Frame &below = myFrames[myFrames.size() - 2];
    OP_Node *parent = frameNode(below);
    if (!parent)
        return;
    OP_KeptText::Node kept;
    kept.name = frame.name;
    kept.after = below.lastChild;
    kept.type = frame.type;
    for (int i = 0; i < frame.inputs.getNumChildren(); ++i)
    {
        const FRD_Value &item = frame.inputs.getChild(i);
        // Only a source there when the block was read can be lost later;
        // one already missing is written back as it was.
        const char *source = item.getNumChildren() > 0 ? item.getChild(0).getCText() : "";
        const char *mapped = mapName(source);
        if (*source && (parent->findChild(mapped) ||
                        (parent->getKeptText() && parent->getKeptText()->findNode(source))))
            kept.inputs.push_back(mapped);
    }
    kept.text = scannedText(getScanner(), begin, end);
    parent->keepText().addNode(std::move(kept));
}

void
COP_BaseReader::endParmText(size_t begin, size_t end)
{
    const Frame *frame = currentFrame();
    OP_Node *node = frame ? frameNode(*frame) : nullptr;
    const size_t count = size_t(getPathCount());
    if (!node || count == 0 || frame->parms.size() < count)
        return;
    // The statement's own components are the top ones; those below are the
    // blocks it stands in. A component inside one that was not found was
    // never looked for, so only the first missing one, or a value refused
    // at the last, makes the statement one the node did not take.
    const size_t first = frame->parms.size() - count;
    bool untaken = frame->parms.back().refused;
    for (size_t i = first; i < frame->parms.size() && !untaken; ++i)
        untaken = frame->parms[i].missing;
    for (size_t i = 0; i < first && untaken; ++i)
        untaken = frame->parms[i].found;
    if (!untaken)
        return;
    OP_KeptText::Parm kept;
    kept.refused = frame->parms.back().refused;
    for (size_t i = 0; i < frame->parms.size(); ++i)
    {
        if (i == first)
            kept.prefix = kept.path;
        kept.path += (kept.path.empty() ? "" : ".") + frame->parms[i].name;
    }
    kept.text = scannedText(getScanner(), begin, end);
    node->keepText().addParm(std::move(kept));
}

void
COP_BaseReader::keepInput(OP_Node &node, OP_Node &parent, unsigned slot, const FRD_Value &item)
{
    // A source that is a kept block, or that no node of the network has:
    // the item goes back as it was written, so that a load with the source
    // present connects it again. A paste takes only what it pasted.
    const OP_KeptText *kept = parent.getKeptText();
    const char *source = item.getChild(0).getCText();
    if (myPasting && !(kept && kept->findNode(text(source))))
        return;
    UT_CharString written;
    UTquoteString(written, source);
    std::string as = text(written.buffer());
    if (item.getNumChildren() > 1)
        as += std::string(":") + item.getChild(1).getCText();
    node.keepText().setInput(slot, text(source), as);
}

void
COP_BaseReader::keepStatementText(size_t begin, size_t end)
{
    // Inside a block that is kept whole nothing more is kept; inside a
    // parameter block the statement has no place of its own to go back to.
    const Frame *frame = currentFrame();
    OP_Node *node = frame ? frameNode(*frame) : nullptr;
    if (!node)
        return;
    if (!frame->parms.empty())
    {
        lostText(getScanner() ? getScanner()->getLine() : 0);
        return;
    }
    OP_KeptText::Parm kept;
    kept.text = scannedText(getScanner(), begin, end);
    kept.path = kept.text.substr(0, kept.text.find_first_of(" \t\r\n;"));
    kept.statement = true;
    node->keepText().addParm(std::move(kept));
}

void
COP_BaseReader::lostText(int line)
{
    // Inside a block that is kept whole (a node that was not made, a
    // parameter the node does not have) nothing is lost.
    const Frame *frame = currentFrame();
    if (!frame || !frameNode(*frame))
        return;
    for (const ParmEntry &entry : frame->parms)
        if (entry.missing || entry.refused)
            return;
    if (OP_Node *network = frameNode(myFrames.front()))
        network->keepText().addLost(line);
}

void
COP_BaseReader::endNodeDisplayText(size_t begin, size_t end)
{
    // The entry's network is the entry below it.
    if (myGUIKept.empty() || myGUIKept.back().empty() || myGUI.size() < 2)
        return;
    bool present = myGUIPresent[myGUIPresent.size() - 2];
    OP_Node *network = present ? OP_Node::lookup(myGUI[myGUI.size() - 2]) : nullptr;
    if (!network)
        return;
    const std::string &name = myGUIKept.back();
    const OP_KeptText *kept = network->getKeptText();
    if (kept && kept->findNode(name))
        network->keepText().setDisplay(name, scannedText(getScanner(), begin, end));
    else
        network->keepText().addDisplay(name, scannedText(getScanner(), begin, end));
}

void
COP_BaseReader::keepDisplayText(size_t begin, size_t end)
{
    // Only a network writes display statements of its own level back.
    bool present;
    OP_Node *network = guiTop(present);
    if (network && network->isNetwork())
        network->keepText().addDisplay("", scannedText(getScanner(), begin, end));
    else if (network)
        lostDisplayText(getScanner() ? getScanner()->getLine() : 0);
}

void
COP_BaseReader::lostDisplayText(int line)
{
    // Inside an entry for a node that is not there, the entry is kept
    // whole; elsewhere the text cannot go back.
    bool present;
    if (!guiTop(present) && !myGUI.empty())
        return;
    if (OP_Node *network = frameNode(myFrames.front()))
        network->keepText().addLost(line);
}
