/*
 * Runs an epoll loop on one thread that accepts connections, collects request bytes, times
 * connections out and passes each whole request to a pool of workers. A connection moves from idle
 * through reading and serving to writing, and then back, to lingering or to its close. A worker
 * runs the exchange, sends what the socket takes at once and queues the rest; an eventfd wakes the
 * loop, which finishes the answer and decides what follows. Start opens the descriptors before it
 * starts the thread, and Stop joins that thread before it closes the last two.
 */
#include "tools/score-server/ConnectionLoop.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace scoreserver {
namespace {

using Clock = std::chrono::steady_clock;

// How often deadlines are looked at: they hold to about this much.
constexpr auto kSweepPeriod = std::chrono::milliseconds(50);
// After a refusal the rest of what the client sends is read and dropped for a moment, so that
// closing with unread bytes does not reset the connection before the client has read why.
constexpr auto kLingerTime = std::chrono::seconds(1);
// Bounds lingering by volume as kLingerTime does by time; whichever is reached first closes the
// connection.
constexpr std::size_t kLingerBytes = 256 * 1024;
// One recv takes at most this much. Epoll is used level-triggered, so what stays in the socket is
// reported again on the next wait.
constexpr std::size_t kReadSize = 16 * 1024;
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

const char* StatusText(int status) {
    switch (status) {
        case 400: return "Bad Request";
        case 408: return "Request Timeout";
        case 413: return "Payload Too Large";
        case 431: return "Request Header Fields Too Large";
        case 501: return "Not Implemented";
        default: return "Error";
    }
}

// Content-Length counts the added line feed too: "the request did not arrive in time" has 34
// characters, so the header says 35.
std::string RefusalAnswer(const Refusal& refusal) {
    std::string body = refusal.reason + "\n";
    return "HTTP/1.1 " + std::to_string(refusal.status) + " " + StatusText(refusal.status) +
           "\r\nContent-Type: text/plain; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Tries the addresses the host resolves to in order and keeps the first that both binds and
// listens. Returns -1 with the reason in `error` when none does.
int ListeningSocket(const std::string& host, int port, std::string* error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
        *error = "cannot listen on " + host + ":" + service + ": unknown address";
        return -1;
    }
    int fd = -1;
    for (addrinfo* address = found; address && fd < 0; address = address->ai_next) {
        // Non-blocking matters here: AcceptAll calls accept4 until it reports that nobody is
        // waiting, and on a blocking socket that last call would stall the whole loop.
        fd = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address->ai_protocol);
        if (fd < 0) continue;
        int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd, address->ai_addr, address->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
            ::close(fd);
            // Also lets the for loop go on to the next address, as it stops at the first
            // descriptor that is not negative.
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd < 0) *error = "cannot listen on " + host + ":" + service;
    return fd;
}

// Asks the socket itself, because with port 0 the kernel chooses the number at bind. Gives -1 when
// the address cannot be read.
int BoundPort(int fd) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return -1;
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

}  // namespace

// The connections and their epoll registrations belong to the loop thread once it runs. Workers
// touch only `exchange`, the `finished` list under its mutex, the `wake` descriptor and the socket
// of the request they serve.
struct ConnectionLoop::Running {
    enum class State { idle, reading, serving, writing, lingering };
    // What follows once an answer has left.
    enum class Then { nextRequest, close, linger };
    struct Connection {
        explicit Connection(RequestFramer::Limits limits) : framer(limits) {}
        // Bytes read but not yet served; may hold the start of the next request behind the current
        // one.
        std::string received;
        std::string outgoing;
        RequestFramer framer;
        State state = State::idle;
        // Looked at only in the writing state, once `outgoing` is empty.
        Then then = Then::nextRequest;
        std::uint32_t watched = 0;   // the events the connection is registered for
        std::uint32_t serial = 0;    // tells it from an earlier connection on the same descriptor
        Clock::time_point since;     // when the state began: the eviction order
        Clock::time_point deadline;  // when the state ends the connection
        std::size_t served = 0;
        std::size_t lingered = 0;
        // Keeps the go-ahead to one per request, although Advance runs after each read;
        // NextRequest clears it.
        bool continueSent = false;
    };
    // What a worker hands back. `answer` is only the part the socket did not take, so it is often
    // empty.
    struct Finished {
        int fd;
        std::string answer;
        bool keepOpen;
    };

    Running(const Limits& limits, Exchange exchange) : limits(limits), exchange(std::move(exchange)) {}

    void Loop();
    void AcceptAll();
    int Oldest() const;
    void SetAccepting(bool on);
    void OnEvent(int fd, std::uint32_t serial, std::uint32_t events);
    void Read(int fd, Connection& connection);
    void Advance(int fd, Connection& connection);
    void Answer(int fd, Connection& connection, std::string answer, Then then);
    void Flush(int fd, Connection& connection);
    void Serve(int fd, Connection& connection);
    void NextRequest(int fd, Connection& connection);
    void TakeFinished();
    void Sweep();
    void Enter(int fd, Connection& connection, State state, Clock::duration lasting);
    void Rewatch(int fd, Connection& connection);
    static void Begin(Connection& connection, State state, Clock::duration lasting);
    void Close(int fd);
    void Watch(int fd, std::uint32_t serial, std::uint32_t* watched, std::uint32_t events);
    void Shutdown();

    const Limits limits;
    const Exchange exchange;
    int listener = -1, epoll = -1, wake = -1;
    // The events registered with epoll; 0 means not registered, which is how Watch tells adding
    // from changing.
    std::uint32_t listenerWatched = 0, wakeWatched = 0;
    std::uint32_t serials = 0;
    int port = 0;
    bool accepting = false;
    std::unordered_map<int, Connection> connections;
    std::unique_ptr<httplib::ThreadPool> workers;
    std::thread thread;
    // Set by the thread that calls Stop and read by the loop, hence atomic.
    std::atomic<bool> stopping = false;
    std::mutex finishedMutex;
    std::vector<Finished> finished;
};

// Brings a registration to `events` and records it in `watched`: from 0 it is added, to 0 it is
// removed, otherwise it is changed. With equal values the system call is saved.
void ConnectionLoop::Running::Watch(int fd, std::uint32_t serial, std::uint32_t* watched, std::uint32_t events) {
    if (*watched == events) return;
    epoll_event event{};
    event.events = events;
    // The serial goes in the upper half and the descriptor in the lower: serial 3 on descriptor 7
    // gives 0x0000000300000007. Loop takes the two apart again.
    event.data.u64 = std::uint64_t{serial} << 32 | static_cast<std::uint32_t>(fd);
    int operation = events == 0 ? EPOLL_CTL_DEL : *watched == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD;
    ::epoll_ctl(epoll, operation, fd, &event);
    *watched = events;
}

// Turning it off removes the listener from epoll. Left registered, a backlog that cannot be
// accepted would wake the loop again and again.
void ConnectionLoop::Running::SetAccepting(bool on) {
    if (accepting == on) return;
    accepting = on;
    Watch(listener, 0, &listenerWatched, on ? std::uint32_t{EPOLLIN} : 0u);
}

void ConnectionLoop::Running::Enter(int fd, Connection& connection, State state, Clock::duration lasting) {
    Begin(connection, state, lasting);
    Rewatch(fd, connection);
}

// Sets the state and its times without touching epoll, so a caller that uses this alone must see
// that Rewatch follows if the connection stays. Serve passes half the largest duration, as adding
// the largest to the present time would overflow.
void ConnectionLoop::Running::Begin(Connection& connection, State state, Clock::duration lasting) {
    connection.state = state;
    connection.since = Clock::now();
    connection.deadline = connection.since + lasting;
}

// Every state but serving listens to the client; what is still to be written waits for room.
void ConnectionLoop::Running::Rewatch(int fd, Connection& connection) {
    const State state = connection.state;
    std::uint32_t events = 0;
    // Input is left in the kernel while an answer is going out, so a client that sends without
    // reading cannot grow `received`.
    if (state == State::writing) {
        events = EPOLLOUT;
    } else if (state != State::serving) {
        // Room to write is asked for only while bytes wait; a socket with nothing to send is
        // nearly always writable and would keep waking the loop.
        events = EPOLLIN | (connection.outgoing.empty() ? 0u : std::uint32_t{EPOLLOUT});
    }
    Watch(fd, connection.serial, &connection.watched, events);
}

// Destroys the Connection, so a reference to it is dead afterwards. Read, Answer, Flush and
// Advance can all end here, and their callers must return or look the descriptor up again.
void ConnectionLoop::Running::Close(int fd) {
    auto it = connections.find(fd);
    if (it == connections.end()) return;
    Watch(fd, it->second.serial, &it->second.watched, 0);
    connections.erase(it);
    ::close(fd);
    // A place and a descriptor are free now, so newcomers held in the backlog can be taken.
    SetAccepting(true);
}

// The connection that has waited longest in its state, leaving alone those with a request in
// service; -1 when every connection has one.
int ConnectionLoop::Running::Oldest() const {
    // Age counts from entering the state, not from the last byte: a client that trickles a request
    // for eight seconds is older than one idle for three, and goes first.
    auto oldest = connections.end();
    for (auto it = connections.begin(); it != connections.end(); ++it) {
        if (it->second.state == State::serving) continue;
        if (oldest == connections.end() || it->second.since < oldest->second.since) oldest = it;
    }
    return oldest == connections.end() ? -1 : oldest->first;
}

void ConnectionLoop::Running::AcceptAll() {
    for (;;) {
        // Only chooses who would go. The close waits until accept4 has delivered a newcomer, so
        // nobody is dropped when the backlog turns out to be empty. With a limit of 512, the count
        // goes from 512 to 511 and back to 512.
        int makesRoom = static_cast<int>(connections.size()) >= limits.maxConnections ? Oldest() : -1;
        if (static_cast<int>(connections.size()) >= limits.maxConnections && makesRoom < 0) {
            // Every connection has a request in service: the newcomers wait in the backlog.
            SetAccepting(false);
            return;
        }
        int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0 && errno == EINTR) continue;
        if (fd < 0 && (errno == EMFILE || errno == ENFILE)) {
            // Out of descriptors: one goes, or the newcomers wait until one closes.
            if (int oldest = Oldest(); oldest >= 0) {
                Close(oldest);
                // Starts over, since the close has changed both the count and which connection is
                // oldest.
                continue;
            }
            SetAccepting(false);
            return;
        }
        // This client gave up before it was accepted; others may still wait behind it.
        if (fd < 0 && errno == ECONNABORTED) continue;
        if (fd < 0) return;  // EAGAIN: nobody else is waiting
        if (makesRoom >= 0) Close(makesRoom);
        // Answers leave as they are written; otherwise a kept-alive connection waits on the
        // peer's delayed acknowledgement for every answer.
        int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // The key cannot be taken already: Close erases an entry before it releases the
        // descriptor, and the kernel reuses a number only after that.
        Connection& connection = connections.emplace(fd, Connection(limits.request)).first->second;
        if (++serials == 0) ++serials;  // 0 marks the loop's own descriptors
        connection.serial = serials;
        Enter(fd, connection, State::idle, limits.idleTimeout);
    }
}

void ConnectionLoop::Running::OnEvent(int fd, std::uint32_t serial, std::uint32_t events) {
    // An event that one turn's closing and accepting left for a former connection is dropped.
    auto it = connections.find(fd);
    // For example, descriptor 9 is closed and given to a newcomer early in a batch of events; a
    // later event in that batch still carries the old serial.
    if (it == connections.end() || it->second.serial != serial) return;
    Connection& connection = it->second;
    // Reset or shut both ways: nothing more can pass.
    if (events & (EPOLLERR | EPOLLHUP)) return Close(fd);
    if ((events & EPOLLOUT) && !connection.outgoing.empty()) {
        Flush(fd, connection);
        // Flush may have closed the connection, and `connection` would then refer to an erased
        // entry.
        if (!connections.count(fd)) return;
    }
    // The state is tested afresh because Flush may have moved on to the next request and already
    // handed it to a worker.
    if ((events & EPOLLIN) && connection.state != State::writing && connection.state != State::serving) {
        Read(fd, connection);
    }
}

void ConnectionLoop::Running::Read(int fd, Connection& connection) {
    char buffer[kReadSize];
    ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    // Zero means the client has ended its side; the connection closes even if part of a request
    // has arrived.
    if (got <= 0) return Close(fd);
    // Lingering bytes are counted and dropped, never added to `received`.
    if (connection.state == State::lingering) {
        connection.lingered += static_cast<std::size_t>(got);
        if (connection.lingered > kLingerBytes) Close(fd);
        return;
    }
    connection.received.append(buffer, static_cast<std::size_t>(got));
    // Only the first byte starts the deadline. Later reads find the state already reading, so
    // sending slowly does not extend it.
    if (connection.state == State::idle) Enter(fd, connection, State::reading, limits.requestDeadline);
    Advance(fd, connection);
}

void ConnectionLoop::Running::Advance(int fd, Connection& connection) {
    switch (connection.framer.Scan(connection.received)) {
        case RequestFramer::Progress::needMore:
            if (connection.framer.awaitsContinue() && !connection.continueSent) {
                connection.continueSent = true;
                connection.outgoing += kContinue;
                // Flush can close the connection when the send fails, so nothing may use
                // `connection` after this call.
                Flush(fd, connection);
            }
            return;
        case RequestFramer::Progress::refused:
            // Frees the buffer at once; what was sent after a refused request is not parsed.
            connection.received = {};
            return Answer(fd, connection, RefusalAnswer(connection.framer.refusal()), Then::linger);
        case RequestFramer::Progress::complete: return Serve(fd, connection);
    }
}

// An empty `answer` is normal when the worker has sent it all: Flush then has nothing to write and
// goes straight to `then`.
void ConnectionLoop::Running::Answer(int fd, Connection& connection, std::string answer, Then then) {
    connection.outgoing += answer;
    connection.then = then;
    // Registered for room to write only when the answer does not leave at once.
    Begin(connection, State::writing, limits.writeTimeout);
    Flush(fd, connection);
}

// Writes what the socket takes now; once an answer has left, goes on with what follows it.
void ConnectionLoop::Running::Flush(int fd, Connection& connection) {
    while (!connection.outgoing.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error here instead of a
        // SIGPIPE that would end the process.
        ssize_t sent = ::send(fd, connection.outgoing.data(), connection.outgoing.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (sent <= 0) return Close(fd);
        connection.outgoing.erase(0, static_cast<std::size_t>(sent));
    }
    // An early go-ahead while the body comes leaves the request's deadline as it was.
    if (connection.state != State::writing) return Rewatch(fd, connection);
    // Stays in writing until there is room. The deadline set in Answer is not renewed, so it
    // covers the whole rest of the answer.
    if (!connection.outgoing.empty()) return Rewatch(fd, connection);
    switch (connection.then) {
        case Then::close: return Close(fd);
        // Ends only the sending side: the client sees that the answer is complete while the loop
        // still reads what it sends.
        case Then::linger: ::shutdown(fd, SHUT_WR); return Enter(fd, connection, State::lingering, kLingerTime);
        // May lead back here through Advance and a refusal, but no deeper: a refusal lingers, and
        // a whole request goes to a worker.
        case Then::nextRequest: return NextRequest(fd, connection);
    }
}

void ConnectionLoop::Running::Serve(int fd, Connection& connection) {
    std::size_t size = connection.framer.requestSize();
    // Takes this request's bytes only and leaves the rest in `received`. Sharing them lets the
    // task be copied without copying the request.
    auto request = std::make_shared<std::string>(connection.received, 0, size);
    connection.received.erase(0, size);
    // With a limit of 1000, the thousandth request is the last, and the exchange is told so.
    bool last = ++connection.served >= limits.requestsPerConnection;
    // A pipelined request waits in the kernel until this one is answered.
    Enter(fd, connection, State::serving, Clock::duration::max() / 2);
    // Captures the descriptor, not the Connection, which belongs to the loop thread. The number
    // stays valid because a connection in service is neither watched, swept nor evicted, so it is
    // not closed before its answer is taken.
    workers->enqueue([this, fd, request, last] {
        std::string answer;
        bool keepOpen = exchange(*request, last, &answer) && !last;
        // The worker writes what the socket takes at once, which spreads the cost of sending
        // (waking the client) over the workers; the loop writes any rest as room comes.
        std::size_t sent = 0;
        // If the socket takes 60,000 of 100,000 bytes, the other 40,000 go back to the loop.
        while (sent < answer.size()) {
            ssize_t wrote = ::send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (wrote > 0) {
                sent += static_cast<std::size_t>(wrote);
            } else if (wrote < 0 && errno == EINTR) {
                continue;
            } else {
                break;  // full, or failed: the loop finds out which
            }
        }
        answer.erase(0, sent);
        {
            std::lock_guard lock(finishedMutex);
            finished.push_back({fd, std::move(answer), keepOpen});
        }
        // Signalled after the push, so that the loop, once woken, finds the answer in the list.
        std::uint64_t one = 1;
        [[maybe_unused]] ssize_t written = ::write(wake, &one, sizeof one);
    });
}

void ConnectionLoop::Running::NextRequest(int fd, Connection& connection) {
    connection.framer.Reset();
    connection.continueSent = false;
    if (connection.received.empty()) return Enter(fd, connection, State::idle, limits.idleTimeout);
    // Bytes of the next request are already here, and epoll will not report them again. They must
    // be scanned now, under a deadline that starts afresh.
    Enter(fd, connection, State::reading, limits.requestDeadline);
    Advance(fd, connection);
}

void ConnectionLoop::Running::TakeFinished() {
    std::uint64_t count = 0;
    // Resets the eventfd before the list is taken. The other way round, an answer pushed in
    // between would have its signal cleared and could lie unnoticed.
    [[maybe_unused]] ssize_t got = ::read(wake, &count, sizeof count);
    std::vector<Finished> done;
    {
        std::lock_guard lock(finishedMutex);
        // Empties the list under the lock, so that workers do not wait while the answers are
        // written.
        done.swap(finished);
    }
    for (Finished& each : done) {
        auto it = connections.find(each.fd);
        if (it == connections.end()) continue;
        // This connection leaves service and can be evicted again, so AcceptAll may find room
        // where it had none.
        SetAccepting(true);
        Answer(each.fd, it->second, std::move(each.answer), each.keepOpen ? Then::nextRequest : Then::close);
    }
}

void ConnectionLoop::Running::Sweep() {
    const Clock::time_point now = Clock::now();
    // Collected first, because Close erases from the map being walked.
    std::vector<int> expired;
    for (auto& [fd, connection] : connections) {
        if (connection.state != State::serving && connection.deadline <= now) expired.push_back(fd);
    }
    for (int fd : expired) {
        // A request that is still coming hears why; any other connection just closes.
        if (connections.at(fd).state == State::reading) {
            std::string answer = RefusalAnswer({408, "the request did not arrive in time"});
            ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        Close(fd);
    }
}

void ConnectionLoop::Running::Loop() {
    Clock::time_point nextSweep = Clock::now() + kSweepPeriod;
    epoll_event events[64];
    while (!stopping) {
        // The timeout lets sweeps go on when nothing happens. An interrupted wait returns -1, and
        // the loop below then runs no turn.
        int ready = ::epoll_wait(epoll, events, 64, static_cast<int>(kSweepPeriod.count()));
        for (int i = 0; i < ready; ++i) {
            const int fd = static_cast<int>(events[i].data.u64 & 0xffffffffu);
            const auto serial = static_cast<std::uint32_t>(events[i].data.u64 >> 32);
            // Serial 0 is never given to a client connection, so these two tests cannot match one.
            if (serial == 0 && fd == listener) {
                AcceptAll();
            } else if (serial == 0 && fd == wake) {
                TakeFinished();
            } else {
                OnEvent(fd, serial, events[i].events);
            }
        }
        if (Clock::now() >= nextSweep) {
            Sweep();
            nextSweep = Clock::now() + kSweepPeriod;
        }
    }
    Shutdown();
}

void ConnectionLoop::Running::Shutdown() {
    ::close(listener);
    // Must come before the sockets are closed, as workers still send on them; `wake` also stays
    // open for their signals until Stop closes it.
    workers->shutdown();  // the requests in service are answered
    // Closed directly rather than through Close, which would erase from the map during the walk
    // and register the closed listener again.
    for (auto& [fd, connection] : connections) ::close(fd);
    connections.clear();
}

std::unique_ptr<ConnectionLoop> ConnectionLoop::Start(const std::string& host, int port, const Limits& limits,
                                                      Exchange exchange, std::string* error) {
    if (limits.workers < 1 || limits.maxConnections < 1) {
        *error = "the server needs at least one worker and one connection";
        return nullptr;
    }
    auto running = std::make_unique<Running>(limits, std::move(exchange));
    running->listener = ListeningSocket(host, port, error);
    if (running->listener < 0) return nullptr;
    // Read before the thread starts, so that port() needs no lock.
    running->port = BoundPort(running->listener);
    running->epoll = ::epoll_create1(EPOLL_CLOEXEC);
    running->wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (running->epoll < 0 || running->wake < 0) {
        *error = "cannot start the connection loop";
        // Either descriptor may have failed, so only those that were opened are closed.
        for (int fd : {running->listener, running->epoll, running->wake}) {
            if (fd >= 0) ::close(fd);
        }
        return nullptr;
    }
    running->SetAccepting(true);
    running->Watch(running->wake, 0, &running->wakeWatched, EPOLLIN);
    running->workers = std::make_unique<httplib::ThreadPool>(static_cast<std::size_t>(limits.workers));
    // Refers to the object on the heap, which stays where it is when `running` is moved into the
    // ConnectionLoop below.
    Running& r = *running;
    r.thread = std::thread([&r] { r.Loop(); });
    return std::unique_ptr<ConnectionLoop>(new ConnectionLoop(std::move(running)));
}

ConnectionLoop::ConnectionLoop(std::unique_ptr<Running> running) : running_(std::move(running)) {}

ConnectionLoop::~ConnectionLoop() { Stop(); }

int ConnectionLoop::port() const { return running_->port; }

void ConnectionLoop::Stop() {
    // A joined thread is no longer joinable, so a second call, such as the destructor's after an
    // explicit Stop, does nothing.
    if (!running_->thread.joinable()) return;
    // Set before the wake-up, so that the loop sees it when it returns from its wait.
    running_->stopping = true;
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(running_->wake, &one, sizeof one);
    running_->thread.join();
    // Closed only now: the loop may end on its own timer before this wake-up is written.
    ::close(running_->wake);
    ::close(running_->epoll);
}

}  // namespace scoreserver
