// `outposts validate [FILE ...]`: checks conquest maps and castle levels and prints one line
// per fault to standard output, then "N files, M faults" on standard error. With no FILE it
// checks every map under the asset directory's maps/ and every level under its levels/. A
// FILE is read as a castle level when the folder it lives in is named "levels", else as a
// map. Exit status 1 when any fault was found, else 0.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace outposts {

int runValidateCommand(const std::vector<std::string>& files, const std::string& assetDir,
                       std::ostream& out, std::ostream& err);

// Whether `outposts validate FILE` reads the file as a castle level.
bool isLevelPath(const std::string& path);

}  // namespace outposts
