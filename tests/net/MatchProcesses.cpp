/*
 * Runs the game's binary as child processes and follows each one through files instead of pipes:
 * the child writes its output and errors to disk, and the waiting methods poll by reading those
 * files anew. A child's end can be collected from the system just once, so the waiting method that
 * sees it first keeps the exit status in shared fields, and the others check these before asking
 * again. Two free helpers give a test its own folder and cut the port out of an address.
 */
#include "MatchProcesses.h"

#include <fcntl.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace outposts::testnet {

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

double now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Peer::Peer(const std::string& folder, const std::string& name, const std::vector<std::string>& args,
           const std::map<std::string, std::string>& env)
    : outPath_(folder + "/" + name + ".out"), errPath_(folder + "/" + name + ".err") {
  std::vector<std::string> argv = {OUTPOSTS_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> argp;
  // The pointers are taken after argv has its last element, since a growing vector could move the
  // strings they point into.
  for (std::string& a : argv) argp.push_back(a.data());
  argp.push_back(nullptr);
  std::vector<std::string> envs;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string key = entry.substr(0, entry.find('='));
    // Inherited entries that env replaces are left out, so the child sees one value for each such
    // name.
    if (!env.count(key)) envs.push_back(entry);
  }
  for (const auto& [key, value] : env) envs.push_back(key + "=" + value);
  std::vector<char*> envp;
  for (std::string& e : envs) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // A failed start is marked by -1, and the pid_ > 0 checks elsewhere matter for it: kill and
  // waitpid take -1 to mean many processes, not none.
  if (posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, argp.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

Peer::~Peer() {
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::optional<std::string> Peer::waitForLine(const std::string& prefix, double seconds) {
  const double until = now() + seconds;
  for (;;) {
    std::istringstream lines(out());
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    int status = 0;
    if (!ended_ && pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
      // Once collected here, the status is gone for waitpid, so a later wait() answers from
      // status_.
      ended_ = true;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      continue;  // its last lines may hold it
    }
    if (ended_ || now() > until) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool Peer::waitForErrLine(const std::string& text, double seconds) {
  const double until = now() + seconds;
  while (err().find(text) == std::string::npos) {
    if (now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// A peer ended by a signal gives -1, and so does one that could not be started.
int Peer::wait(double seconds) {
  const double until = now() + seconds;
  while (!ended_ && pid_ > 0) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      ended_ = true;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    if (now() > until) {
      kill9();
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return status_;
}

void Peer::kill9() {
  if (pid_ <= 0 || ended_) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  ended_ = true;
  status_ = -1;
}

std::string Peer::out() const { return readAll(outPath_); }
std::string Peer::err() const { return readAll(errPath_); }

std::string Peer::resultLines() const {
  const std::string text = out();
  const size_t at = text.find("result:");
  return at == std::string::npos ? "" : text.substr(at);
}

std::string scratchFolder(const std::string& test) {
  // The process id keeps test runs going on at once out of each other's folders.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("outposts-net-" + test + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string();
}

std::string portOf(const std::string& address) { return address.substr(address.rfind(':') + 1); }

}  // namespace outposts::testnet
