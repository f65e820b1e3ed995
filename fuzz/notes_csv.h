#pragma once
// What every notes file must be, whatever the texts in it: rows of exactly
// twelve quoted fields ("" inside a field stands for one quote), joined by
// commas, each row ended by CR LF, the first row the header.

#include <string>

// Empty when the bytes are such a file; otherwise what is wrong, and where.
std::string notesFileProblem(const std::string& bytes);
