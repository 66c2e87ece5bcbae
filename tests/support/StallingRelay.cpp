/*
 * Relays TCP connections between clients on the loopback address and a server port on loopback, on
 * one background thread. The constructor opens a listener on a free loopback port and a wake pipe,
 * then starts run(). run() polls the listener, the wake pipe and each client/server pair, copying
 * bytes both ways and counting those from the server. stallAt, resume and the destructor change
 * shared atomics and write to the wake pipe so the thread rebuilds its watch list.
 */
#include "StallingRelay.h"

#include <QElapsedTimer>
#include <QThread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <vector>

namespace {

// A new loopback connection to the server for each accepted client; -1 on any failure, with the
// socket closed.
int connectTo(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// Loops because write may take fewer bytes than asked; a zero or negative write gives false.
bool writeAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

}  // namespace

// On any failure name_ stays empty and no thread starts. The address has port 0, so the kernel
// picks a free port, which getsockname reads back. The pipe is nonblocking, so wake never blocks
// and the drain loop in run ends.
StallingRelay::StallingRelay(const QString& server)
{
    // host/port, the host being this machine's loopback.
    const quint16 serverPort = server.section(QLatin1Char('/'), 1).toUShort();
    // Only the text after the first '/' is used; a missing or zero port leaves the relay inert.
    if (serverPort == 0)
        return;
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int fds[2];
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
    name_ = QStringLiteral("127.0.0.1/%1").arg(ntohs(address.sin_port));
    // Started last, so run sees every descriptor already set.
    thread_ = std::thread([this, serverPort] { run(serverPort); });
}

// stopping_ is set before the wake so the loop sees it once poll returns. Join comes before
// closing so the thread never uses a closed descriptor.
StallingRelay::~StallingRelay()
{
    stopping_ = true;
    wake();
    if (thread_.joinable())
        thread_.join();
    for (int fd : {listener_, wakeRead_, wakeWrite_})
        if (fd >= 0)
            ::close(fd);
}

// A full pipe makes this write fail, but the bytes already pending still wake poll.
void StallingRelay::wake()
{
    if (wakeWrite_ >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeWrite_, &byte, 1);
    }
}

// stall() passes 0, which any count reaches, so it stalls at once.
void StallingRelay::stallAt(qint64 bytes)
{
    stallAt_ = bytes;
    if (fromServer_.load() >= bytes)
        stalled_ = true;
    wake();
}

void StallingRelay::resume()
{
    stallAt_ = -1;
    stalled_ = false;
    wake();
}

// Checks every 10 ms, then once more after the deadline.
bool StallingRelay::waitUntilStalled(int ms) const
{
    QElapsedTimer clock;
    clock.start();
    while (!stalled() && clock.elapsed() < ms)
        QThread::msleep(10);
    return stalled();
}

void StallingRelay::run(quint16 serverPort)
{
    struct Pair {
        int client;
        int server;
    };
    std::vector<Pair> pairs;
    std::vector<char> buffer(65536);
    while (!stopping_) {
        // Stalled, it reads nothing: what the clients send waits unread, and
        // connections the kernel takes wait unaccepted.
        // One look at the state and the pairs for this round: `watched`
        // holds their descriptors, in this order.
        const bool stalled = stalled_;
        // Taken before accept may grow pairs, so the loop below touches only the pairs that have
        // slots in `watched`.
        const size_t watchedPairs = stalled ? 0 : pairs.size();
        std::vector<pollfd> watched{{wakeRead_, POLLIN, 0}};
        if (!stalled) {
            watched.push_back({listener_, POLLIN, 0});
            for (const Pair& pair : pairs) {
                watched.push_back({pair.client, POLLIN, 0});
                watched.push_back({pair.server, POLLIN, 0});
            }
        }
        // A failed poll, such as one cut short by a signal, starts the round again.
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        if (watched[0].revents & POLLIN) {
            char drained[64];
            while (::read(wakeRead_, drained, sizeof drained) > 0) {
            }
            continue;  // the state changed: watch again
        }
        // Each client gets its own server connection; a client whose server connection fails is
        // closed.
        if (!stalled && (watched[1].revents & POLLIN)) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            const int server = client >= 0 ? connectTo(serverPort) : -1;
            if (server >= 0)
                pairs.push_back({client, server});
            else if (client >= 0)
                ::close(client);
        }
        std::vector<size_t> closed;
        // Rechecks stalled_, so a limit reached mid-round stops the remaining pairs.
        for (size_t i = 0; i < watchedPairs && !stalled_; ++i) {
            for (const bool fromServer : {false, true}) {
                const pollfd& seen = watched[2 + 2 * i + (fromServer ? 1 : 0)];
                // POLLHUP and POLLERR are taken too, so the read below returns end or error and
                // the pair is closed.
                if (!(seen.revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                size_t room = buffer.size();
                const qint64 limit = stallAt_.load();
                if (fromServer && limit >= 0)
                    room = static_cast<size_t>(std::clamp<qint64>(limit - fromServer_.load(), 0, qint64(room)));
                const int from = fromServer ? pairs[i].server : pairs[i].client;
                const int to = fromServer ? pairs[i].client : pairs[i].server;
                const ssize_t got = room > 0 ? ::read(from, buffer.data(), room) : 0;
                // End of stream, a read error or a failed write closes both sides; break skips the
                // other direction.
                if (room > 0 && (got <= 0 || !writeAll(to, buffer.data(), got))) {
                    closed.push_back(i);
                    break;
                }
                if (fromServer)
                    fromServer_ += got;
                if (fromServer && limit >= 0 && fromServer_.load() >= limit)
                    stalled_ = true;
            }
        }
        // Erases from the back so earlier indices stay valid.
        for (auto it = closed.rbegin(); it != closed.rend(); ++it) {
            ::close(pairs[*it].client);
            ::close(pairs[*it].server);
            pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(*it));
        }
    }
    for (const Pair& pair : pairs) {
        ::close(pair.client);
        ::close(pair.server);
    }
}
