#ifndef FRD_Grammar_h
#define FRD_Grammar_h

class FRD_Scanner;

// Parses a sectioned text with the scanner's tokens and hands its statements
// to the scanner's readers. Returns 0 when the whole input was accepted
// (possibly after recovered errors), 1 when the parse was stopped (an error
// it could not recover from, or a version a reader refused) and 2 when the
// parser stack would grow past its limit.
int FRDparse(FRD_Scanner &scanner);

// Reads and drops tokens up to and including the "}" that closes the block
// whose "{" has just been read, or up to the end of the input.
void FRDskipBlock(FRD_Scanner &scanner);

#endif
