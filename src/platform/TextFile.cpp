#include "platform/TextFile.h"

#include <filesystem>
#include <fstream>

namespace outposts {

namespace {

// What a file that is no plain file is, in words; "" for a plain file.
std::string notAFile(std::filesystem::file_type type) {
  using std::filesystem::file_type;
  switch (type) {
    case file_type::regular: return "";
    case file_type::not_found: return "does not exist";
    case file_type::directory: return "is a folder, not a file";
    case file_type::fifo: return "is a named pipe, not a file";
    case file_type::character:
    case file_type::block: return "is a device, not a file";
    case file_type::socket: return "is a socket, not a file";
    default: return "is not a plain file";
  }
}


}  // namespace

TextFileRead readTextFile(const std::string& path, size_t mostBytes) {
  namespace fs = std::filesystem;
  TextFileRead read;
  std::error_code error;
  // Follows links: a link to /dev/zero is refused as the device it leads to. Opening a named
  // pipe would wait for a writer, so the kind is known before the file is opened.
  const fs::file_status status = fs::status(path, error);
  if (error && status.type() != fs::file_type::not_found) {
    read.fault = "cannot be read (" + error.message() + ")";
    return read;
  }
  if (std::string what = notAFile(status.type()); !what.empty()) {
    read.fault = what;
    return read;
  }
  const uintmax_t size = fs::file_size(path, error);
  if (!error && size > mostBytes) {
    read.fault = "is " + std::to_string(size) + " bytes long; at most " + std::to_string(mostBytes);
    return read;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    read.fault = "cannot be opened";
    return read;
  }
  // Read in pieces up to one byte past the limit: the size said nothing of a file that grew
  // since, or of one the system gives a size of 0 (the files under /proc).
  std::string text;
  char piece[64 * 1024];
  while (text.size() <= mostBytes && in.read(piece, sizeof piece).gcount() > 0)
    text.append(piece, static_cast<size_t>(in.gcount()));
  if (in.bad()) {
    read.fault = "cannot be read";
    return read;
  }
  if (text.size() > mostBytes) {
    read.fault = "is more than " + std::to_string(mostBytes) + " bytes long";
    return read;
  }
  read.text = std::move(text);
  return read;
}

}  // namespace outposts
