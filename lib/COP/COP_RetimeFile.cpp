#include "COP_RetimeFile.h"

#include "COP_Reader.h"
#include "COP_Retime.h"
#include "FC_Curve.h"
#include "FRD_Reader.h"
#include "OS_FileStream.h"
#include "UT_CharString.h"
#include "UT_StrStream.h"
#include "UT_String.h"
#include "UT_Value.h"

#include <algorithm>
#include <cstdint>
#include <vector>

bool
COP_RetimeFile::readFile(const char *path, std::string &text)
{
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

void
COP_RetimeFile::read(COP_Retime &node, const std::string &text)
{
    node.revertToDefaults();
    UT_StrStream stream;
    stream.setString(withStreamCurve(text).c_str());
    COP_Reader reader(&node);
    FRD_Reader::readSection(stream, &reader, nullptr, nullptr);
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
    if (words.empty() || !curve.load(words) || curve.getNumKeys() == 0 || !curve.write(out) ||
        !out.getString())
        return false;
    stream = out.getString();
    return true;
}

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
            for (bool q = false; end < text.size() && (q || text[end] != ';'); ++end)
                if (text[end] == '"' && text[end - 1] != '\\')
                    q = !q;
            std::string stream;
            if (bracedToStream(text.substr(at + 1, end - at - 1), stream))
            {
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
