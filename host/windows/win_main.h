#pragma once

#include <string>
#include <vector>

// Opens a console for a process started under a debugger, with the standard streams on it.
void OpenDebuggerConsole();
// The command-line arguments after the program name, as UTF-8.
std::vector<std::string> CollectEntryArguments();
// Strict UTF-8 form of at most the first 32,767 units; empty for null or unconvertible text.
std::string WideToUtf8(const wchar_t *text);
// The "data" folder beside the program file, whatever the working folder.
std::wstring DataFolderBesideProgram();
