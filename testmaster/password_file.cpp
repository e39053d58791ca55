#include "testmaster/password_file.h"

#include <QByteArray>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include "app/qt_text.h"
#include "testmaster/crypto_library.h"
#include "testmaster/default_password.h"
#include "testmaster/password_store.h"

namespace voltaris {

namespace {

std::string WriteFailure(int error) {
    std::string cause = "The password file could not be written in full";
    if (error != 0) cause += std::string(": ") + std::strerror(error);
    return cause + ".";
}

}  // namespace

std::string WritePasswordFile(const std::string& appFolder, const std::string& line) {
    // An empty or broken file would lock the Test Master out; never put one in place.
    if (line.empty()) return "The new password could not be hashed.";
    if (line.find_first_of("\r\n") != std::string::npos) return "The password line holds a line end.";

    QSaveFile file(QStr(appFolder + std::string(kPasswordFileName)));
    if (!file.open(QIODevice::WriteOnly)) return file.errorString().toStdString();
    const QByteArray bytes = QByteArray::fromStdString(line + "\n");
    // A write the system cuts short (a full disk) shows as a failed flush,
    // without words of its own; after it, commit() would put the short file
    // in place. So stop there: leaving without commit() throws the new file
    // away and keeps the old one.
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush()) return WriteFailure(errno);
    if (!file.commit()) return file.errorString().toStdString();
    return {};
}

bool RestoreDefaultPassword(const std::string& appFolder, std::string& error) {
    const std::string line = HashedPasswordLine(DefaultTestMasterPassword());
    if (line.empty()) {
        error = SystemCryptoLibrary().Failure();
        if (error.empty()) error = "The system gave no random numbers for the salt.";
        return false;
    }
    error = WritePasswordFile(appFolder, line);
    return error.empty();
}

}  // namespace voltaris
