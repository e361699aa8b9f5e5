#ifndef COP_Reader_h
#define COP_Reader_h

#include "COP_Reader1_0.h"

// The node reader every client of project text makes: the base reader with
// the conversions of every older version of the text.
class COP_Reader : public COP_Reader1_0
{
public:
    explicit COP_Reader(OP_Node *network) : COP_Reader1_0(network) {}
    ~COP_Reader() override;
};

#endif
