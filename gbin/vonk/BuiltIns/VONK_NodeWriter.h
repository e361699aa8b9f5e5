#ifndef VONK_NodeWriter_h
#define VONK_NodeWriter_h

#include "UT_CharString.h"
#include "vonk_plugin.h"

#include <string>

// The work shared by the built-in script commands: checking the arguments
// (each problem is reported as a plug-in error and the checks go on),
// building the parameter lines of the node, and writing the node (and the
// image node of a second input) to the project file under new node names.
//
// Every value is checked for its form or quoted before it is written, so
// that no argument can end a statement early or add one to the project.
class VONK_NodeWriter
{
public:
    // command is the option name ("blur"), title the word that begins the
    // command's messages ("Blur").
    VONK_NodeWriter(const char *command, const char *title, PI_OpenFile *file,
                    const char *previous, unsigned count, const char *const *arguments);

    unsigned count() const { return myCount; }
    bool has(unsigned i) const { return i < myCount; }
    const char *arg(unsigned i) const;
    bool failed() const { return myFailed; }

    // Checks; each reports through fpiError and marks the command failed.
    void error(const char *message);
    // "Too many arguments for <command> command." above max arguments.
    void checkTooMany(unsigned max);
    // Argument i must be a plain decimal number, else
    // "<Title> command has invalid <what>.".
    void checkNumber(unsigned i, const char *what);
    // Argument i must be a size: a number with an optional f, F, p or P.
    void checkSize(unsigned i, const char *what);
    // The index of the first word that the argument equals or begins
    // (case-sensitive; an empty argument matches the first); -1 for none.
    // The size without its fraction ("f", "F") or pixel ("p", "P") suffix,
    // as the file layer splits it; true for a fraction.
    static bool sizeForFraction(const char *size, UT_CharString &value);
    static int matchWord(const char *argument, const char *const *words, int count);
    // Groups the arguments from first on into image sequences: exactly one
    // must result, and its file id names the second input's image.
    void findSecondImage(unsigned first, const char *missing, const char *unable);

    // Parameter lines: "  <piece><value>;\n".
    void addLine(const char *piece, const char *value);
    // The value in double quotes; for texts fixed by the command.
    void addFixedQuoted(const char *piece, const char *value, const char *ending = "");
    // A text from the command line, in the project file's quoted form.
    void addQuoted(const char *piece, const char *value);
    // A checked size: a fraction as a plain value, a pixel count as the
    // expression of the count over the divisor.
    void addSize(const char *piece, const char *size, const char *divisor);
    // Text written as it stands.
    void addText(const char *text) { myLines += text; }

    // Writes the node: its new name, the head (" = blur( ", or for a node
    // without input the whole head " = color(  )\n"), the previous node and
    // the lines. The node name goes into newNode unless handOut is false.
    // 1 on success; 0 when a check failed or the write fell short (then the
    // write message is reported).
    int write(const char *head, bool hasInput, const char *writeMessage, char **newNode,
              bool handOut = true);
    // The same for a command with a second input: the image node, then the
    // command's node with the previous node and the image node as inputs.
    int writeWithImage(const char *head, const char *writeMessage, char **newNode);

private:
    bool writeText(const std::string &text, const char *writeMessage);

    const char *myCommand;
    const char *myTitle;
    PI_OpenFile *myFile;
    const char *myPrevious;
    unsigned myCount;
    const char *const *myArguments;
    bool myFailed = false;
    std::string myLines;
    UT_CharString mySecondImage;
};

#endif
