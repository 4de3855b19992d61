// A stand-in for the desktop's opener (installed as xdg-open) that needs no
// shell and only one descriptor of its own, so that it runs under any
// descriptor limit the calculator runs under. It appends one line to the file
// $LOG: the address it was given, a tab, and the descriptors it was started
// with, as numbers in order, the one it read them through included.

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<int> open;
    if (DIR* fds = opendir("/proc/self/fd")) {
        while (const dirent* entry = readdir(fds)) {
            if (entry->d_name[0] != '.') {
                open.push_back(std::atoi(entry->d_name));
            }
        }
        closedir(fds);
    }
    std::sort(open.begin(), open.end());
    std::string line = argc > 1 ? argv[1] : "";
    line += '\t';
    for (std::size_t i = 0; i < open.size(); ++i) {
        line += (i > 0 ? " " : "") + std::to_string(open[i]);
    }
    const char* log = std::getenv("LOG");
    FILE* out = log != nullptr ? std::fopen(log, "a") : nullptr;
    if (out == nullptr) {
        return 1;
    }
    std::fprintf(out, "%s\n", line.c_str());
    return std::fclose(out) == 0 ? 0 : 1;
}
