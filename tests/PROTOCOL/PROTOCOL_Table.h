#ifndef PROTOCOL_Table_h
#define PROTOCOL_Table_h

#include <string>

// The protocol table of a program, made from every handler table it holds
// (MSG_Handlers): one line per family and keyword (and per code without a
// keyword that a row names), the class text makes, then the classes whose
// table handles it in chain order; "+" marks a row after which the message
// goes on, "?" one that goes on unless its member handles it. The page of
// the whole application is tests/OP/data/handlers.txt.
std::string PROTOCOLmakeTable();

// The text of a file; "" when it cannot be read.
std::string PROTOCOLreadFile(const std::string &path);

// The page's path.
std::string PROTOCOLpagePath();

#endif
