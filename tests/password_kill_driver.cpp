// Changes the Test Master password over and over in a process of its own,
// for the kill test: "alpha" and "beta" in turn, each through the
// program's own writer, printing "saved N" after save number N. The test
// kills it outright at moments spread over a save.
//
// Usage: password_kill_driver FOLDER

#include <cstdio>
#include <string>

#include "testmaster/password_file.h"
#include "testmaster/password_store.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: password_kill_driver FOLDER\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    // Hashed once: the kill comes during the write, not the hashing.
    const std::string lines[2] = {voltaris::HashedPasswordLine("alpha"), voltaris::HashedPasswordLine("beta")};
    for (long n = 0;; ++n) {
        const std::string error = voltaris::WritePasswordFile(folder, lines[n % 2]);
        if (!error.empty()) {
            std::fprintf(stderr, "save %ld failed: %s\n", n, error.c_str());
            return 1;
        }
        std::printf("saved %ld\n", n);
        std::fflush(stdout);
    }
}
