// `outposts validate [FILE ...]`: checks conquest maps and castle levels and prints one line
// per fault to standard output, then "N files, M faults" on standard error. With no FILE it
// checks every map under the data folder's assets/maps/ and every level under its
// assets/levels/ (named by their file names), then the player's own maps and levels (named by
// their whole paths; a folder the player has not made holds none). A FILE is read as a castle
// level when the folder it lives in is named "levels", else as a map. Exit status 1 when any
// fault was found or a folder of the data folder cannot be read, else 0.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/DataFolder.h"

namespace outposts {

int runValidateCommand(const std::vector<std::string>& files, const DataFolder& data, std::ostream& out,
                       std::ostream& err);

}  // namespace outposts
