// Writes the hashed line of a password as a password file, for the build:
//   write_admin [--from-file <file holding the password>] <Admin.txt>
// Without --from-file the password is read from standard input. It never
// comes on the command line, where every process list would show it.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "testmaster/crypto_library.h"
#include "testmaster/password_store.h"

namespace {

int Fail(const std::string& what) {
    std::cerr << "write_admin: " << what << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string from;
    std::string to;
    if (argc == 4 && std::string_view(argv[1]) == "--from-file") {
        from = argv[2];
        to = argv[3];
    } else if (argc == 2) {
        to = argv[1];
    } else {
        return Fail("usage: write_admin [--from-file <password file>] <Admin.txt>");
    }

    std::string password;
    if (from.empty()) {
        password.assign(std::istreambuf_iterator<char>(std::cin), {});
        if (std::cin.bad()) return Fail("cannot read the password from standard input");
    } else {
        std::ifstream in(from, std::ios::binary);
        if (!in) return Fail("cannot open " + from + ": " + std::strerror(errno));
        password.assign(std::istreambuf_iterator<char>(in), {});
        if (in.bad()) return Fail("cannot read " + from);
    }
    // One line end, as `echo` leaves it, is not part of the password.
    if (password.ends_with("\r\n"))
        password.resize(password.size() - 2);
    else if (password.ends_with('\n'))
        password.pop_back();
    if (password.empty()) return Fail("the password is empty");

    const std::string line = voltaris::HashedPasswordLine(password);
    if (line.empty()) {
        const std::string why = voltaris::SystemCryptoLibrary().Failure();
        return Fail(why.empty() ? std::string("no random numbers for the salt") : why);
    }

    // A whole file or none: written beside the target, then renamed over it.
    const std::string temporary = to + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << line << '\n';
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            return Fail("cannot write " + temporary);
        }
    }
    if (std::rename(temporary.c_str(), to.c_str()) != 0) {
        const int error = errno;
        std::remove(temporary.c_str());
        return Fail("cannot replace " + to + ": " + std::strerror(error));
    }
    return 0;
}
