#ifndef COP_RetimeFile_h
#define COP_RetimeFile_h

#include <string>

class COP_Retime;

// The retime settings file (".retime"): the standard file header and one
// parameter statement per saved parameter of a retime node, as the node's
// preset save writes them, with no node block, name or frame range. Every
// reader first resets the node to its defaults, so a parameter without a
// statement takes its default. The interactive retiming dialog and the
// batch retimer read it through here, so that a file written by either
// loads unchanged in the other.
class COP_RetimeFile
{
public:
    // The whole file; false when it does not open for reading.
    static bool readFile(const char *path, std::string &text);
    // Resets the node to its defaults (one undo step) and reads the
    // settings text into it with the project-file grammar; what the node
    // cannot take goes to the current error list. With the path of the
    // file the text came from, a menu value that is no item of its menu
    // goes there too, with the file, the line and the value.
    static void read(COP_Retime &node, const std::string &text, const char *path = nullptr);

    // The retime curve of a text in the braced form of parameter values
    // ("float" "constant" {{1} {1}} "linear" {{9} {5}} "constant") as the
    // stream form the node reader takes (constant 1@1 linear 5@9
    // constant); false for a text that is not in the braced form or does
    // not load.
    static bool bracedToStream(const std::string &text, std::string &stream);
    // The settings text with a braced "retime" statement rewritten in the
    // stream form; other statements, comments and quoted texts stay as
    // they are, and so do the line numbers.
    static std::string withStreamCurve(const std::string &text);
};

#endif
