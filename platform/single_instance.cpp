#include "platform/application.h"

#include "platform/peers.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The folder of the user's lock and of the channel to the running copy: XDG_RUNTIME_DIR, else a
// folder of the user's own, named after the user id, which only its user may enter. Empty, with
// the reason, when there is none to trust.
std::string RuntimeFolder(std::string& error)
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return runtime;
    std::error_code ignored;
    const std::string folder
        = (std::filesystem::temp_directory_path(ignored) / ("tallyhex-" + std::to_string(::getuid()))).string();
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = folder + ": " + std::strerror(errno);
        return {};
    }
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid()
        || (status.st_mode & 077) != 0) {
        error = folder + " is not a folder of this user's own";
        return {};
    }
    return folder;
}

// A Unix socket's address; false when the path is too long for one.
bool SocketAddress(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

bool Application::PreviousInstanceRunning()
{
    if (options_.headless)
        return false;
    std::string error;
    const std::string folder = RuntimeFolder(error);
    const std::string lock = folder + "/tallyhex.lock";
    // The kernel drops the lock when its holder ends, even by a crash, so a file left behind
    // never blocks a later start.
    if (!folder.empty()) {
        lockDescriptor_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (lockDescriptor_ < 0)
            error = lock + ": " + std::strerror(errno);
        else if (::flock(lockDescriptor_, LOCK_EX | LOCK_NB) == 0) {
            OpenChannel(folder + "/tallyhex.socket");
            return false;
        } else if (errno != EWOULDBLOCK)
            error = lock + ": " + std::strerror(errno);
        else {
            ::close(lockDescriptor_);
            lockDescriptor_ = -1;
            AskRunningCopyToShow(folder + "/tallyhex.socket", options_.openedFile);
            return true;
        }
    }
    std::fprintf(stderr,
                 "tallyhex: cannot take the lock that keeps a second copy from starting (%s); running without it\n",
                 error.c_str());
    if (lockDescriptor_ >= 0)
        ::close(lockDescriptor_);
    lockDescriptor_ = -1;
    return false;
}

namespace {

// What a request to the running copy holds: the file it is asked to open, or nothing. The
// sender writes it at once and closes; a sender that stalls is not waited for long.
std::string RequestText(int request)
{
    constexpr std::size_t Limit = 4096;
    constexpr int WaitMilliseconds = 1000;
    std::string text;
    char buffer[512];
    while (text.size() <= Limit) {
        pollfd ready{request, POLLIN, 0};
        if (::poll(&ready, 1, WaitMilliseconds) <= 0)
            return {};
        const ssize_t got = ::read(request, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0 ? text : std::string();
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return {};
}

}  // namespace

// The channel is a Unix socket beside the lock; a connection to it is the whole request to come
// to the front, and the file to open, if any, is what it sends.
void Application::OpenChannel(const std::string& path)
{
    sockaddr_un address{};
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Only the holder of the lock gets here, so a socket file left behind is no one's.
    ::unlink(path.c_str());
    if (listening < 0 || !SocketAddress(path, address)
        || ::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(listening, 4) != 0) {
        std::fprintf(stderr, "tallyhex: cannot open %s for a second start to show this copy: %s\n", path.c_str(),
                     std::strerror(errno));
        if (listening >= 0)
            ::close(listening);
        return;
    }
    auto* requests = new QSocketNotifier(listening, QSocketNotifier::Read, &peer_->frame);
    QObject::connect(requests, &QSocketNotifier::activated, &peer_->frame, [this, listening] {
        while (true) {
            const int request = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
            if (request < 0)
                break;
            const std::string file = RequestText(request);
            ::close(request);
            peer_->frame.ComeToFront();
            if (!file.empty())
                OpenFileSoon(file);
        }
    });
}

void Application::AskRunningCopyToShow(const std::string& path, const std::string& file)
{
    sockaddr_un address{};
    const int request = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (request < 0)
        return;
    // A copy still starting has no channel yet; it comes to the front by itself.
    if (SocketAddress(path, address)
        && ::connect(request, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        for (std::size_t sent = 0; sent < file.size();) {
            const ssize_t wrote = ::send(request, file.data() + sent, file.size() - sent, MSG_NOSIGNAL);
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0)
                break;
            sent += static_cast<std::size_t>(wrote);
        }
    }
    ::close(request);
}
