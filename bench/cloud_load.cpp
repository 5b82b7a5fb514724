// Load benchmark of orvane-cloud: starts the built server on a seeded temporary database and
// reports, in one run, the request rate of a small and of a large page, two large pages read at
// once, the server's peak memory, and how fast a normal request is answered while slow clients
// drip their headers. Traffic goes to 127.0.0.1 only; every phase is bounded in time.
//
//   cloud_load [--seed N] [--seconds S] [--slow N] [--server PATH]

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Handed to posix_spawn in startServer, so the server inherits the whole environment, including
// the password that is set just before the spawn.
extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

// Fractional milliseconds on the steady clock, which a change of the system time does not disturb.
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One keep-alive HTTP/1.1 connection to 127.0.0.1:port with a deadline per call.
class Connection {
public:
    // Does not connect: the first call opens the socket, so a time measured around that call
    // includes the connection setup.
    explicit Connection(int port) : m_port(port) {}
    ~Connection() { close(); }
    // The object owns its descriptor; a copy would close the same number a second time.
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // The status of the answer (0 when none came within `timeoutMs`); the body goes to `body`.
    int call(const std::string &method, const std::string &target, const std::string &token,
             const std::string &content, std::string *body, int timeoutMs = 10000) {
        // One deadline covers the sending and the reading of the whole answer. Each wait gets only
        // what is left of it, so an answer that trickles in cannot stretch the call.
        m_deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        // Reconnects after an earlier call closed the socket. A failed call is not repeated here;
        // it returns 0 and the next one starts on a new connection.
        if (m_fd < 0 && !open()) {
            return 0;
        }
        std::string req = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        if (!token.empty()) {
            req += "dbToken: " + token + "\r\n";
        }
        // Only a POST announces a length. The content is appended for every method, so a GET must
        // pass an empty one, or its bytes would be taken for the start of the next request.
        if (method == "POST") {
            req += "Content-Type: application/json\r\nContent-Length: " + std::to_string(content.size()) +
                   "\r\n";
        }
        req += "\r\n" + content;
        if (!sendAll(req)) {
            close();
            return 0;
        }
        const int status = readAnswer(body);
        // After a failure the rest of the answer may still arrive. Dropping the connection keeps
        // those bytes from being read as the answer to the next call.
        if (status == 0) {
            close();
        }
        return status;
    }

    void close() {
        // The check makes closing repeatable: readAnswer may already have closed before call or
        // the destructor does.
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
        // Bytes left from the old connection must not be parsed as the start of an answer on the
        // next one.
        m_buffer.clear();
    }

private:
    bool open() {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(uint16_t(m_port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
            close();
            return false;
        }
        const int one = 1;
        // Without Nagle's algorithm a small request leaves at once instead of waiting for an
        // acknowledgement, which would distort the latencies.
        setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return true;
    }

    bool waitFor(short events) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now());
        // A remainder under one millisecond is cut to 0 and counts as expired. A negative value
        // must not reach poll, which would take it as no time limit.
        if (left.count() <= 0) {
            return false;
        }
        pollfd p{m_fd, events, 0};
        // An error or a hang-up also makes poll return 1; the send or recv that follows then
        // reports it.
        return poll(&p, 1, int(left.count())) == 1;
    }

    bool sendAll(const std::string &data) {
        size_t sent = 0;
        while (sent < data.size()) {
            if (!waitFor(POLLOUT)) {
                return false;
            }
            // The kernel may accept only part of the data, so the loop continues at the offset
            // `sent`. MSG_NOSIGNAL turns a write to a closed peer into an error return instead of
            // a SIGPIPE.
            const ssize_t n = ::send(m_fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            sent += size_t(n);
        }
        return true;
    }

    bool fill() {
        char chunk[65536];
        if (!waitFor(POLLIN)) {
            return false;
        }
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        // 0 means that the peer closed the connection, which is a failure here because fill is
        // called only when more bytes are needed.
        if (n <= 0) {
            return false;
        }
        // One read may bring more than the caller asked for; the surplus stays in the buffer for
        // the next take or line.
        m_buffer.append(chunk, size_t(n));
        return true;
    }

    // Takes `count` bytes from the front of the buffer, reading more as needed.
    bool take(size_t count, std::string *out) {
        while (m_buffer.size() < count) {
            if (!fill()) {
                return false;
            }
        }
        // Appends rather than replaces, so that readAnswer can gather a chunked body piece by
        // piece.
        if (out) {
            out->append(m_buffer, 0, count);
        }
        m_buffer.erase(0, count);
        return true;
    }

    bool line(std::string *out) {
        size_t end;
        // The search runs again over the whole buffer after each read, so a CR and LF that arrive
        // in separate reads are still found together.
        while ((end = m_buffer.find("\r\n")) == std::string::npos) {
            if (!fill()) {
                return false;
            }
        }
        *out = m_buffer.substr(0, end);
        // Removes the line ending as well, though `out` does not get it. An empty result is
        // therefore the blank line that ends the headers.
        m_buffer.erase(0, end + 2);
        return true;
    }

    int readAnswer(std::string *body) {
        std::string statusLine;
        // Twelve characters are the shortest usable status line: "HTTP/1.1 200" is eight for the
        // version, a space and three digits.
        if (!line(&statusLine) || statusLine.size() < 12) {
            return 0;
        }
        // Skips the nine characters of "HTTP/1.1 "; atoi stops at the space before the reason
        // phrase.
        const int status = std::atoi(statusLine.c_str() + 9);
        std::optional<size_t> length;
        bool chunked = false;
        bool closeAfter = false;
        for (std::string header; line(&header) && !header.empty();) {
            std::string lower = header;
            // Header names are case-insensitive, so the comparisons below work on a lower-case
            // copy.
            std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
            if (lower.rfind("content-length:", 0) == 0) {
                // 15 is the length of "content-length:"; strtoull skips the blank after it.
                length = std::strtoull(lower.c_str() + 15, nullptr, 10);
            } else if (lower.rfind("transfer-encoding:", 0) == 0 &&
                       lower.find("chunked") != std::string::npos) {
                chunked = true;
            } else if (lower.rfind("connection:", 0) == 0 && lower.find("close") != std::string::npos) {
                closeAfter = true;
            }
        }
        body->clear();
        // Chunked framing takes precedence over a Content-Length, as HTTP/1.1 requires.
        if (chunked) {
            for (;;) {
                std::string size;
                if (!line(&size)) {
                    return 0;
                }
                // Chunk sizes are hexadecimal: "1a" gives 26. Parsing stops at the first other
                // character, so an extension after the size is ignored.
                const size_t n = std::strtoull(size.c_str(), nullptr, 16);
                // Takes the chunk with its closing CRLF, which the resize below cuts off again.
                // For "1a" that is 28 bytes, of which 26 stay. The last chunk has size 0 and takes
                // just the two bytes that end the body.
                if (!take(n + 2, body)) {
                    return 0;
                }
                body->resize(body->size() - 2);
                if (n == 0) {
                    break;
                }
            }
        } else if (length && !take(*length, body)) {
            return 0;
        }
        // Has to wait until the body is taken, because close also empties the buffer.
        if (closeAfter) {
            close();
        }
        return status;
    }

    int m_port;
    int m_fd = -1;
    std::string m_buffer;
    Clock::time_point m_deadline;
};

// A plain record that does not end the process when it goes; main sends the signal and waits for
// the pid.
struct Server {
    pid_t pid = -1;
    int port = 0;
    std::string password;
};

// Spawns the server with its standard output on a pipe and reads that until the line naming the
// port appears. Port 0 in --listen lets the system pick a free one, so this line is the only
// source of the number.
std::optional<Server> startServer(const std::string &path, const std::string &dir, int seed) {
    int out[2];
    if (pipe(out) != 0) {
        return std::nullopt;
    }
    Server server;
    std::mt19937_64 random(std::random_device{}());
    server.password = "bench-" + std::to_string(random());
    // The password travels in the environment and not in the argument list. It is removed from
    // this process again once the child has its copy.
    setenv("ORVANE_CLOUD_ADMIN_PASSWORD", server.password.c_str(), 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string db = dir + "/cloud.db";
    const std::string seedText = std::to_string(seed);
    // The array holds bare pointers, so `db` and `seedText` must live until the spawn returns.
    // posix_spawn needs the closing nullptr to find the end.
    std::vector<const char *> argv{path.c_str(), "--listen",       "127.0.0.1:0", "--db", db.c_str(),
                                   "--seed",     seedText.c_str(), "--quiet",     nullptr};
    const int rc =
        posix_spawn(&server.pid, path.c_str(), &actions, nullptr, const_cast<char **>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    unsetenv("ORVANE_CLOUD_ADMIN_PASSWORD");
    ::close(out[1]);
    // The parent's write end is closed by now. Otherwise the read below would never see the end of
    // the stream if the server quit early.
    if (rc != 0) {
        ::close(out[0]);
        return std::nullopt;
    }
    std::string text;
    char chunk[4096];
    ssize_t n;
    while ((n = read(out[0], chunk, sizeof chunk)) > 0) {
        text.append(chunk, size_t(n));
        const size_t at = text.find("listening on http://127.0.0.1:");
        // Waits for the newline too, since a read may end in the middle of the port number: "4" of
        // "40123" would pass for a port.
        if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
            // 30 is the length of the searched text up to and including the colon before the port.
            server.port = std::atoi(text.c_str() + at + 30);
            break;
        }
    }
    ::close(out[0]);
    if (server.port <= 0) {
        return std::nullopt;
    }
    // Passes on what the server printed before the listening line.
    std::fputs(text.substr(0, text.find("listening")).c_str(), stdout);
    return server;
}

// VmHWM is the highest resident size since the process began and does not fall when memory is
// freed. Hence main reads it once before the load and once after. An unreadable value gives -1,
// which the report's whole-number division by 1024 shows as 0.
long peakRssKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

std::string percentEncode(const std::string &text) {
    std::string out;
    // Unsigned, because a negative char is not a valid argument for isalnum and would print as
    // more than two hex digits.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            // Room for the percent sign, two digits and the terminating zero.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// page(1, 20) asks for "[SQLID] BETWEEN 1 AND 20", encoded as
// %5BSQLID%5D%20BETWEEN%201%20AND%2020.
std::string page(int first, int last) {
    return "/admincompany?where=" +
           percentEncode("[SQLID] BETWEEN " + std::to_string(first) + " AND " + std::to_string(last));
}

// `failures` counts calls that did not end in status 200; `megabytes` counts the bodies of
// successful ones, in units of 1,000,000 bytes.
struct Rate {
    double perSecond = 0;
    long failures = 0;
    double megabytes = 0;
};

// `clients` threads call `target` on keep-alive connections for `seconds`.
Rate hammer(int port, const std::string &token, const std::string &target, int clients, double seconds) {
    // Shared by all the threads, hence atomic; the results are read after the joins.
    std::atomic<long> done{0}, failed{0}, bytes{0};
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&] {
            Connection c(port);
            std::string body;
            // The time is checked between calls only, so a call begun just before the end still
            // runs to its answer or its 60 s limit.
            while (Clock::now() < end) {
                if (c.call("GET", target, token, {}, &body, 60000) == 200) {
                    ++done;
                    bytes += long(body.size());
                } else {
                    ++failed;
                }
            }
        });
    }
    for (auto &t : threads) {
        t.join();
    }
    // Divides by the time really spent, since the last calls finish after `end`.
    const double elapsed = msSince(start) / 1000.0;
    return {double(done) / elapsed, failed, double(bytes) / 1e6};
}

// Connections that send a request one header line at a time, `intervalMs` apart, until told to stop.
class SlowClients {
public:
    SlowClients(int port, int count, int intervalMs) {
        for (int i = 0; i < count; ++i) {
            m_threads.emplace_back([this, port, intervalMs] {
                int fd = socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in addr{};
                addr.sin_family = AF_INET;
                addr.sin_port = htons(uint16_t(port));
                addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                if (connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0) {
                    ++m_connected;
                    std::string line = "GET /version HTTP/1.1\r\n";
                    // No blank line is ever sent, so the request stays incomplete. The loop ends
                    // on the stop flag or when a send fails, for instance after the server has
                    // dropped the connection.
                    for (int n = 0; !m_stop && ::send(fd, line.data(), line.size(), MSG_NOSIGNAL) > 0; ++n) {
                        line = "X-Drip-" + std::to_string(n) + ": x\r\n";
                        // Sleeps in steps of 50 ms, 20 of them for an interval of 1000, so that
                        // the destructor's join need not wait out a full interval.
                        for (int waited = 0; waited < intervalMs && !m_stop; waited += 50) {
                            std::this_thread::sleep_for(std::chrono::milliseconds(50));
                        }
                    }
                }
                ::close(fd);
            });
        }
        // Gives the threads time to connect before the caller reads connected() and starts to
        // measure.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ~SlowClients() {
        m_stop = true;
        for (auto &t : m_threads) {
            t.join();
        }
    }
    int connected() const { return m_connected; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connected{0};
    std::vector<std::thread> m_threads;
};

std::string login(int port, const std::string &password) {
    Connection c(port);
    std::string body;
    const int status =
        c.call("POST", "/loginadmin", {}, R"({"userName":"admin","password":")" + password + "\"}", &body);
    return status == 200 ? body : std::string();
}

// Takes a copy because sorting reorders it. With an even count it returns the upper of the two
// middle values: the sixth of ten.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[]) {
    std::string serverPath = ORVANE_CLOUD_PATH;
    int seed = 100000;
    double seconds = 5;
    int slow = 32;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--seed") {
            seed = std::atoi(argv[i + 1]);
        } else if (option == "--seconds") {
            seconds = std::atof(argv[i + 1]);
        } else if (option == "--slow") {
            slow = std::atoi(argv[i + 1]);
        } else if (option == "--server") {
            serverPath = argv[i + 1];
        } else {
            std::fprintf(stderr, "usage: cloud_load [--seed N] [--seconds S] [--slow N] [--server PATH]\n");
            return 2;
        }
    }
    // An ignored signal stays ignored across a spawn, so the server starts with this setting as
    // well. That matters as startServer closes the reading end of the server's output.
    std::signal(SIGPIPE, SIG_IGN);
    char dirTemplate[] = "/tmp/cloud_load.XXXXXX";
    // Replaces the X characters in the array itself; `dir` points into it.
    const char *dir = mkdtemp(dirTemplate);
    if (!dir) {
        return 1;
    }
    std::printf("orvane-cloud load benchmark: %s, seed %d\n", serverPath.c_str(), seed);
    std::fflush(stdout);
    const auto server = startServer(serverPath, dir, seed);
    // Stays 1 unless the whole report is printed. Every branch still reaches the cleanup at the
    // end.
    int rc = 1;
    if (!server) {
        std::fprintf(stderr, "cloud_load: the server did not start\n");
    } else if (const std::string token = login(server->port, server->password); token.empty()) {
        std::fprintf(stderr, "cloud_load: sign-in failed\n");
    } else {
        // Read before any page is requested, so the high-water mark still shows the start and the
        // seeding alone.
        const long idleRss = peakRssKiB(server->pid);
        const Rate small = hammer(server->port, token, page(1, 20), 4, seconds);
        const Rate large = hammer(server->port, token, page(1, 100000), 2, seconds * 2);

        // Two large pages asked at the same instant, each on its own connection.
        std::vector<double> both(2);
        {
            std::vector<std::thread> readers;
            for (int i = 0; i < 2; ++i) {
                readers.emplace_back([&, i] {
                    Connection c(server->port);
                    std::string body;
                    const auto start = Clock::now();
                    c.call("GET", page(1, 100000), token, {}, &body, 60000);
                    // Each thread writes its own element of a vector that is already at full size,
                    // so no lock is needed.
                    both[size_t(i)] = msSince(start);
                });
            }
            for (auto &t : readers) {
                t.join();
            }
            std::sort(both.begin(), both.end());
        }
        const long peakRss = peakRssKiB(server->pid);

        std::vector<double> latencies;
        int unanswered = 0;
        int connected = 0;
        {
            // The block limits the slow clients to this phase: its end stops and joins them before
            // the report.
            SlowClients dripping(server->port, slow, 1000);
            connected = dripping.connected();
            for (int i = 0; i < 10; ++i) {
                // A new connection for every request makes the server accept it while the slow
                // ones are open; the measured time includes that.
                Connection c(server->port);
                std::string body;
                const auto start = Clock::now();
                if (c.call("GET", page(1, 20), token, {}, &body, 5000) == 200) {
                    latencies.push_back(msSince(start));
                } else {
                    // Counts any result other than 200, including the expiry of the 5000 ms limit.
                    // Such calls add nothing to the latencies.
                    ++unanswered;
                }
            }
        }

        std::printf("\n%-52s %12s\n", "measure", "value");
        std::printf("%-52s %12.0f\n", "20-record page, 4 clients: requests/s", small.perSecond);
        std::printf("%-52s %12.2f\n", "100,000-record page, 2 clients: requests/s", large.perSecond);
        std::printf("%-52s %12.0f\n", "100,000-record page: MB/s", large.megabytes / (seconds * 2));
        std::printf("%-52s %7.0f / %.0f\n", "two 100,000-record pages at once: ms (first/last)", both[0],
                    both[1]);
        std::printf("%-52s %12ld\n", "server peak RSS after start: MiB", idleRss / 1024);
        std::printf("%-52s %12ld\n", "server peak RSS after the large pages: MiB", peakRss / 1024);
        std::printf("%-52s %12d\n", "slow clients connected (one header line/s)", connected);
        std::printf("%-52s %12.1f\n", "  20-record page meanwhile: median ms", median(latencies));
        std::printf("%-52s %12.1f\n", "  20-record page meanwhile: worst ms",
                    latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end()));
        std::printf("%-52s %9d/10\n", "  20-record page meanwhile: unanswered in 5 s", unanswered);
        if (small.failures + large.failures > 0) {
            std::printf("failed requests: %ld small, %ld large\n", small.failures, large.failures);
        }
        rc = 0;
    }
    if (server) {
        kill(server->pid, SIGTERM);
        int status = 0;
        // Waits for the server to end before its database files are deleted.
        waitpid(server->pid, &status, 0);
    }
    // rmdir removes only an empty directory, so the database and the two side files of SQLite's
    // write-ahead log go first. Removing one that does not exist has no effect.
    std::remove((std::string(dir) + "/cloud.db").c_str());
    std::remove((std::string(dir) + "/cloud.db-wal").c_str());
    std::remove((std::string(dir) + "/cloud.db-shm").c_str());
    rmdir(dir);
    return rc;
}
