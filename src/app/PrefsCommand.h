// PrefsCommand: `outposts prefs get KEY | list | reset`, a look into the player's saved
// progress from the command line, for support and for testing by hand.
//
// Stateless: each call opens the store at `storePath`, does its one action and closes it
// again, so it sees exactly what the game last wrote. Output is written before returning.
#pragma once

#include <ostream>
#include <string>

namespace outposts {

// "get KEY": the stored value alone on one line (an int in decimal, a float in its shortest
// exact form, a string as is); nothing on `out` and status 1 when the key is not stored.
// "list": one KEY<tab>TYPE<tab>VALUE line per key, sorted by key, TYPE being int, float or
// string; a backslash, tab, newline or carriage return in a key or value is written as \\,
// \t, \n or \r so that each key stays on its own line.
// "reset": removes every key and says on `err` how many it removed.
// A store file the game cannot write is still read for get and list; reset refuses it.
// Returns 0 on success, 1 when the key is missing, the store cannot be read, or a reset
// cannot be written, 2 for an unknown action or a key where none belongs (or none where one
// does). Messages from opening the store (a damaged file moved aside, a file that cannot be
// written) go to `err`.
int runPrefsCommand(const std::string& action, const std::string& key,
                    const std::string& storePath, std::ostream& out, std::ostream& err);

}  // namespace outposts
