// `outposts validate [FILE ...]`: checks map files and prints one line per fault to
// standard output, then "N files, M faults" on standard error. With no FILE it checks every
// map under the asset directory's maps/. Exit status 1 when any fault was found, else 0.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace outposts {

int runValidateCommand(const std::vector<std::string>& files, const std::string& assetDir,
                       std::ostream& out, std::ostream& err);

}  // namespace outposts
