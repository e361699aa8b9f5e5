/*
 * Builds the query either with a sender and a copied selection or with a code alone, and refuses
 * loading from text.
 */
#include "COP_QuerySelection.h"

COP_QuerySelection::COP_QuerySelection(int code) : COP_Query(code)
{
}

COP_QuerySelection::COP_QuerySelection(const MSG_Address &sender, int code,
                                       const OP_Selection &selection)
    : COP_Query(sender, code)
{
    mySelection = selection;
}

COP_QuerySelection::~COP_QuerySelection() = default;

bool
COP_QuerySelection::loadFromString(const MSG_WordList &)
{
    return false;
}
