#pragma once
// The example user script "hello-velto" that the Sources pane offers: written into the scripts folder only
// when nothing of that name is there, executable, then shown in the file manager and picked up by a rescan.
// Main thread only.

#include <string>

namespace velto {

class VeltoController;

namespace ExampleScript {

inline constexpr const char* fileName = "hello-velto";

// The script's text. It runs with bash, which every Debian system has (zsh is not installed by default);
// its body is written so that bash and zsh read it alike.
const std::string& text();
// The path the script is written to.
std::string path();

// Writes the script when absent (an existing file or folder of that name is left as it is), reveals it, then
// rescans the scripts and refreshes the launcher. Each step ignores the failure of the one before.
void add(VeltoController& controller);

} // namespace ExampleScript
} // namespace velto
