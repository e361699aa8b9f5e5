/*
 * Holds the pieces of text a load could not use until a save asks for them. Blocks, statements and
 * display entries are compared with those already held before they are added, so reading the same
 * text twice leaves one copy. Input slots are found by number, and an empty source name marks a
 * slot with nothing kept.
 */
#include "OP_KeptText.h"

#include "OS_Stream.h"

void
OP_KeptText::addNode(Node node)
{
    for (Node &old : myNodes)
        if (old.name == node.name)
        {
            // Replaced in place, so the block keeps the index that isWritten() and markWritten()
            // go by.
            old = std::move(node);
            return;
        }
    myNodes.push_back(std::move(node));
}

void
OP_KeptText::addParm(Parm parm)
{
    for (const Parm &old : myParms)
        if (old.prefix == parm.prefix && old.text == parm.text)
            return;
    myParms.push_back(std::move(parm));
}

void
OP_KeptText::setInput(unsigned slot, const std::string &source, const std::string &written)
{
    // Setting slot 2 first makes three entries; 0 and 1 stay empty and read as null.
    if (myInputs.size() <= slot)
        myInputs.resize(slot + 1);
    myInputs[slot] = {source, written};
}

const std::string *
OP_KeptText::getInput(unsigned slot) const
{
    // The pointer leads into myInputs, so a later setInput() that grows the vector invalidates it.
    return slot < myInputs.size() && !myInputs[slot].first.empty() ? &myInputs[slot].second
                                                                    : nullptr;
}

const std::string *
OP_KeptText::getInputSource(unsigned slot) const
{
    return slot < myInputs.size() && !myInputs[slot].first.empty() ? &myInputs[slot].first
                                                                    : nullptr;
}

bool
OP_KeptText::isAgreed(const std::string &part) const
{
    for (const std::string &agreed : myAgreed)
        if (agreed == part)
            return true;
    return false;
}

const OP_KeptText::Node *
OP_KeptText::findNode(const std::string &name) const
{
    for (const Node &node : myNodes)
        if (node.name == name)
            return &node;
    return nullptr;
}

void
OP_KeptText::setDisplay(const std::string &name, const std::string &entry)
{
    for (Node &node : myNodes)
        if (node.name == name)
            node.display = entry;
}

void
OP_KeptText::addDisplay(const std::string &name, const std::string &text)
{
    // The text alone decides; a repeat under another name is dropped.
    for (const Display &old : myDisplays)
        if (old.text == text)
            return;
    myDisplays.push_back({name, text});
}

void
OP_KeptText::writeText(OS_Stream &os, int indent, const std::string &text)
{
    os.indent(indent);
    os.write(text.data(), int64_t(text.size()));
    os << "\n";
}
