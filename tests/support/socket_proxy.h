#pragma once
// A go-between on unix sockets for the database tests: clients connect to
// it, it connects each to the server and passes the bytes both ways, until
// it is told to cut them off on the clients' side alone, as a network that
// went away leaves a server holding connections whose clients are gone.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class SocketProxy {
public:
    // Listens at listen_path, passing each connection on to server_path.
    SocketProxy(const std::string& listen_path, const std::string& server_path);
    ~SocketProxy();
    SocketProxy(const SocketProxy&) = delete;
    SocketProxy& operator=(const SocketProxy&) = delete;

    bool listening() const { return listener_ >= 0; }
    // Closes every client's end and keeps the server's open (passing
    // nothing more on it); new connections are passed on as before.
    void cut_clients();
    // The same, once, right after a client has sent text on (a statement
    // reaches the server, its answer does not reach the client).
    void cut_clients_after(const std::string& text);

private:
    struct Pair {
        int client;
        int server;
    };
    void run();
    void cut_now();
    std::string server_path_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<bool> stop_{false};
    std::atomic<bool> cut_{false};
    std::mutex cut_after_lock_;
    std::string cut_after_;  // "" for none
    std::vector<Pair> pairs_;
    std::vector<int> kept_;  // the server's ends of the connections cut
    std::thread thread_;
};

}  // namespace test_support
