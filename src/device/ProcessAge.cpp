#include "device/ProcessAge.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include <unistd.h>

namespace outposts {

double processAgeSeconds() {
#ifdef __linux__
  // The 22nd field of /proc/self/stat is the start, in clock ticks after the boot; the
  // command name (field 2) may hold spaces and parentheses, so fields count from its last ')'.
  std::FILE* file = std::fopen("/proc/self/stat", "r");
  if (!file) return -1.0;
  char line[1024] = {};
  const size_t read = std::fread(line, 1, sizeof line - 1, file);
  std::fclose(file);
  line[read] = '\0';
  const char* after = std::strrchr(line, ')');
  if (!after) return -1.0;
  unsigned long long start = 0;
  // After ") ": field 3 (the state) onwards; the start is the 20th of them.
  if (std::sscanf(after + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                  &start) != 1)
    return -1.0;
  const long ticks = sysconf(_SC_CLK_TCK);
  timespec now{};
  if (ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1.0;
  const double uptime = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  return uptime - static_cast<double>(start) / static_cast<double>(ticks);
#else
  return -1.0;
#endif
}

double processCpuSeconds() {
  timespec used{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) != 0) return -1.0;
  return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

}  // namespace outposts
