// TextFile: reads a small text file that a person wrote (a map, a level, a script) whole,
// refusing at once what is not one: a folder, a named pipe, a device such as /dev/zero, a
// socket, or a file longer than the caller's limit. Reading a pipe or a device could wait
// or go on for ever; a file that grows while it is read is cut at the limit and refused.
//
// A plain function of the engine, for the loaders and the command line; it touches nothing
// but the file, so any thread may call it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace outposts {

struct TextFileRead {
  std::optional<std::string> text;  // the whole file; nullopt when it was refused
  std::string fault;                // what is wrong ("is a folder, not a file"), "" with text
};

// The text of the file at `path`, of at most `mostBytes` bytes.
TextFileRead readTextFile(const std::string& path, size_t mostBytes);

}  // namespace outposts
