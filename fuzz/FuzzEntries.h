// FuzzEntries: the bodies of the fuzz targets, one a decoder of what players and map makers
// write — conquest maps, castle levels, headless scripts — or of what the game writes and
// reads back, replay files. Each reads one input through the
// decoder exactly as the game does and checks what the game relies on afterwards: nothing
// thrown, faults as single lines naming the file (or the script line), and a map, level or
// script that is accepted holding only what its loader or player can use.
//
// Each returns the promise the input broke, or "" when it kept them all. The libFuzzer
// targets (fuzz/*Fuzz.cpp, built by the fuzz preset) trap on a broken promise; the corpus
// replay test (tests/fuzz/) feeds every corpus file through the same functions with the
// normal compiler. They hold no state between inputs.
#pragma once

#include <string>
#include <string_view>

namespace outposts::fuzz {

// parseMap and the head the scene list reads on map text read as "fuzz.json".
std::string mapInput(std::string_view text);
// parseLevel and the head the scene list reads on level text read as "fuzz.json".
std::string levelInput(std::string_view text);
// parseScript, and an accepted script played for a few seconds of frames.
std::string scriptInput(std::string_view text);
// readReplay on the bytes of a replay file read as "fuzz.opr"; an accepted replay written
// again and read back, and its events applied to a fresh Input and screen.
std::string replayInput(std::string_view bytes);

// The name the readers give the input in their fault lines.
inline constexpr std::string_view kFuzzFile = "fuzz.json";
inline constexpr std::string_view kFuzzReplay = "fuzz.opr";

}  // namespace outposts::fuzz
