// The studio's server: HTTP on 127.0.0.1 at a free port, every request
// through the locks and then to its route (routes.hpp), answered on one
// thread; changes are made on a thread of their own, one at a time, and
// what takes long to draw on another, so that no request waits behind
// either. The one module that knows Boost.Beast and Boost.Asio.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "studio/served_folder.hpp"

namespace studio {

class Server {
public:
    // Listens on 127.0.0.1 at a port the system chooses.
    Server(ServedFolder& served, std::error_code& error);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    [[nodiscard]] unsigned short port() const;
    // The address that lets its opener in: http://127.0.0.1:PORT/#key=KEY.
    [[nodiscard]] std::string address() const;
    // Calls `opened` once, at the first request that shows the key.
    void when_page_opens(std::function<void()> opened);

    // Serves until the page asks the studio to end.
    void run();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace studio
