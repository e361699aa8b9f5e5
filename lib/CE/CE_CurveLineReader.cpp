/*
 * Parses one parameter line with the project-file reader, which reports each statement back to
 * this object, and gives out the value only when a single parameter statement and nothing foreign
 * came.
 */
#include "CE_CurveLineReader.h"

#include "FRD_Reader.h"
#include "UT_StrStream.h"

bool
CE_CurveLineReader::readLine(const char *line)
{
    std::string text = line ? line : "";
    // A parameter line is a statement; one without its semicolon gets it.
    const size_t last = text.find_last_not_of(" \t\r\n");
    if (last != std::string::npos && text[last] != ';')
        text += ";";
    UT_StrStream stream;
    stream.setString(text.c_str());
    return FRD_Reader::readSection(stream, this, nullptr, nullptr);
}

// The pointer leads into myStatements, so it holds only until another statement is added or the
// reader goes.
const FRD_Value *
CE_CurveLineReader::getSingleValue() const
{
    if (myStatements.size() != 1 || myForeign != 0)
        return nullptr;
    return &myStatements[0].value;
}
