/*
 * Loads the text of a retime settings file and applies it to a retime node. The caller gets the
 * text from readFile and hands it to read, which resets the node, refuses what is no text, has
 * withStreamCurve put a braced curve into stream form and passes the result to the node's section
 * reader. With a path given, the statements are then scanned a second time, because that scan
 * records the line each value came from. The results end up in the node and the current error
 * list.
 */
#include "COP_RetimeFile.h"

#include "COP_Error.h"
#include "COP_Reader.h"
#include "COP_Retime.h"
#include "FC_Curve.h"
#include "FRD_Reader.h"
#include "FRD_TextCheck.h"
#include "OS_FileStream.h"
#include "PRM_Name.h"
#include "PRM_Parm.h"
#include "UT_CharString.h"
#include "UT_ErrorMgr.h"
#include "UT_StrStream.h"
#include "UT_String.h"
#include "UT_Value.h"

#include <algorithm>
#include <cstdint>
#include <vector>

bool
COP_RetimeFile::readFile(const char *path, std::string &text)
{
    // Cleared before the tests, so that a failed open leaves the caller with an empty text and not
    // the old one.
    text.clear();
    OS_FileStream file;
    if (!path || !*path || !file.open(path, 1))
        return false;
    char buffer[65536];
    int64_t n;
    while ((n = file.read(buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(n));
    file.close();
    return true;
}

namespace
{
std::string
trimmed(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// One "name: value" statement of a settings text, with the groups around
// it in the name ("analysis.breaking") and the line it starts on.
struct Statement
{
    std::string name;
    std::string value;
    int line = 0;
};

// Walks the text once, gathering characters in current until a ';', '{' or '}' outside quotes ends
// them. For "analysis { breaking: 2; }" the '{' pushes the group analysis, the ';' yields
// analysis.breaking with the value 2 and the '}' pops the group. Text without a colon, or without
// its closing ';', yields nothing.
std::vector<Statement>
statementsOf(const std::string &text)
{
    std::vector<Statement> out;
    std::vector<std::string> groups;
    std::string current;
    int line = 1, start = 0;
    bool quoted = false;
    for (size_t at = 0; at < text.size(); ++at)
    {
        const char c = text[at];
        if (c == '\n')
            ++line;
        if (quoted)
        {
            quoted = !(c == '"' && text[at - 1] != '\\');
            current += c;
            continue;
        }
        if (c == '/' && at + 1 < text.size() && text[at + 1] == '/')
        {
            // Stops one short of the line break, so that the loop's own step lands on it and the
            // line is still counted.
            at = std::min(text.find('\n', at), text.size()) - 1;
            continue;
        }
        if (c == ';' || c == '{' || c == '}')
        {
            const std::string statement = trimmed(current);
            current.clear();
            if (c == '{')
                groups.push_back(statement);
            else if (c == '}')
            {
                if (!groups.empty())
                    groups.pop_back();
            }
            else
            {
                const size_t colon = statement.find(':');
                if (colon != std::string::npos)
                {
                    Statement s;
                    for (const std::string &group : groups)
                        s.name += group + ".";
                    s.name += trimmed(statement.substr(0, colon));
                    s.value = trimmed(statement.substr(colon + 1));
                    s.line = start;
                    out.push_back(s);
                }
            }
            continue;
        }
        // The line is taken at the first character that is not blank, since the line breaks after
        // the previous ';' are gathered in current as well.
        if (current.find_first_not_of(" \t\r\n") == std::string::npos &&
            c != ' ' && c != '\t' && c != '\r' && c != '\n')
            start = line;
        if (c == '"')
            quoted = true;
        current += c;
    }
    return out;
}
} // namespace

void
COP_RetimeFile::read(COP_Retime &node, const std::string &text, const char *path)
{
    // The reset comes before the refusal below, so a refused file leaves the node at its defaults.
    node.revertToDefaults();
    // A file that is no text at all (compressed, an image) is refused in
    // one report, not statement by statement.
    if (const char *what = FRD_TextCheck::whatIsNotText(
            text.data(), std::min(text.size(), FRD_TextCheck::theHeadSize)))
    {
        const std::string report = (path && *path ? std::string(path) : std::string("The text")) +
                                   " is not a retime settings file: it " + what;
        UT_ErrorMgr::get()->addCommonAbort<UT_COMMON_TEXT>(report.c_str());
        return;
    }
    UT_StrStream stream;
    stream.setString(withStreamCurve(text).c_str());
    {
        COP_Reader reader(&node);
        FRD_Reader::readSection(stream, &reader, nullptr, nullptr);
    }
    if (!path || !*path)
        return;
    // A menu keeps any index it is given; one that is no item of the menu
    // is refused here, rather than standing for some other item when the
    // node uses it. The value a parameter keeps is its last statement's.
    std::vector<Statement> last;
    for (const Statement &s : statementsOf(text))
    {
        auto same = std::find_if(last.begin(), last.end(),
                                 [&s](const Statement &o) { return o.name == s.name; });
        if (same != last.end())
            *same = s;
        else
            last.push_back(s);
    }
    for (const Statement &s : last)
    {
        const auto *parm = dynamic_cast<const PRM_Parm *>(node.findParm(s.name.c_str()));
        const PRM_NameList *items = parm && parm->hasMenu() ? parm->getMenuItems() : nullptr;
        int value = 0;
        // The sign is tested before the cast, as a negative index would become a huge size_t. With
        // 4 items, 0 to 3 pass and 4 is reported.
        if (!items || !parm->getInt(value) || (value >= 0 && size_t(value) < items->size()))
            continue;
        const std::string message = "Error on line " + std::to_string(s.line) + " of " + path +
                                    ": " + s.name + " value " + s.value +
                                    " is not an item of its menu (0 to " +
                                    std::to_string(items->size() - 1) + ")";
        if (UT_ErrorMgr *mgr = UT_ErrorMgr::get())
            mgr->addAbort(COP_Error::getTypeName(), COP_Error::TEXT, message.c_str());
    }
}

bool
COP_RetimeFile::bracedToStream(const std::string &text, std::string &stream)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || text[first] != '"' || text.find('{') == std::string::npos)
        return false;
    UT_CharString copy(text.c_str());
    std::vector<char *> words;
    if (copy.buffer())
        UTsplitWords(copy.buffer(), words);
    FC_Curve curve(UT_Value::FLOAT);
    UT_StrStream out;
    // stream is assigned only after every one of these tests has passed, so on false the caller's
    // string is untouched.
    if (words.empty() || !curve.load(words) || curve.getNumKeys() == 0 || !curve.write(out) ||
        !out.getString())
        return false;
    stream = out.getString();
    return true;
}

// Looks at each ':' outside quotes and comments for a statement named exactly retime: its first
// word must start with those six letters, and only blanks may stand between them and the colon, so
// "retimeX: 1" is passed over. When the value is not braced or does not load, the scan goes on,
// and without a conversion the text comes back as it was.
std::string
COP_RetimeFile::withStreamCurve(const std::string &text)
{
    std::string out;
    size_t at = 0, statement = 0;
    bool quoted = false;
    while (at < text.size())
    {
        const char c = text[at];
        if (quoted)
        {
            quoted = !(c == '"' && text[at - 1] != '\\');
            ++at;
            continue;
        }
        if (c == '"')
            quoted = true;
        else if (c == '/' && at + 1 < text.size() && text[at + 1] == '/')
        {
            at = std::min(text.find('\n', at), text.size());
            statement = at;
            continue;
        }
        else if (c == ';' || c == '{' || c == '}' || c == '\n')
            statement = at + 1;
        else if (c == ':' && text.compare(text.find_first_not_of(" \t\r\n", statement),
                                          6, "retime") == 0 &&
                 text.find_first_not_of(" \t", text.find_first_not_of(" \t\r\n", statement) + 6) == at)
        {
            // The value runs to the ';' outside quotes.
            size_t end = at + 1;
            // A ';' inside a quoted word does not end the value; with no ';' left, the value runs
            // to the end of the text.
            for (bool q = false; end < text.size() && (q || text[end] != ';'); ++end)
                if (text[end] == '"' && text[end - 1] != '\\')
                    q = !q;
            std::string stream;
            if (bracedToStream(text.substr(at + 1, end - at - 1), stream))
            {
                // The kept head ends with the ':' and the kept tail starts at the ';', so just the
                // value between them is replaced.
                out.append(text, 0, at + 1);
                out += " " + stream;
                out.append(text, end, std::string::npos);
                return out;
            }
        }
        ++at;
    }
    return text;
}
