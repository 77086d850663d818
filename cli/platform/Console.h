#pragma once

#include <cstdio>
#include <string>
#include <vector>

// What pairview-cli needs of its process and its console, with each system's calls in
// platform/<system>/Console.cpp.

/// The program's arguments as UTF-8 (Windows: from the wide command line, so that any name
/// comes through; a lone UTF-16 surrogate as its WTF-8 bytes).
std::vector<std::string> ProgramArguments(int argc, char** argv);

/// Sets up the standard streams before anything is written. Windows: stdout and stderr write
/// bytes as given (no LF to CR LF), a console shows them as UTF-8 (its code page is put back at
/// exit) and understands the progress line's escapes. Linux: nothing to do.
void PrepareStandardStreams();

/// Whether `stream` is an interactive terminal (Windows: a console; the NUL device is not).
bool IsTerminal(std::FILE* stream);
