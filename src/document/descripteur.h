#pragma once

#include <cerrno>
#include <system_error>

#include <unistd.h>

namespace document {

// A file descriptor closed on every path. fermer() closes it early and reports the close's own
// error, which a network or full file system may give only then.
class Descripteur {
  public:
    explicit Descripteur(int fd) : fd_(fd) {}
    ~Descripteur() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;

    int get() const { return fd_; }
    bool ouvert() const { return fd_ >= 0; }

    std::error_code fermer() {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) == 0 || errno == EINTR) return {};
        return {errno, std::generic_category()};
    }

  private:
    int fd_;
};

}  // namespace document
