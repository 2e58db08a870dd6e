// The locks on the studio's door. Loopback is no access control: every
// program on this machine, and every web page its user visits, can reach
// 127.0.0.1. Each lock stops one attack:
//
//   - the socket listens on 127.0.0.1 only: other machines (server.cpp);
//   - Host must name 127.0.0.1:PORT or localhost:PORT: DNS rebinding, a web
//     page whose own name is made to point at this machine;
//   - a key of 128 bits from the system's random source, new each run, sent
//     by the page as X-Studio-Key on every request but for the page's own
//     files: other programs and other pages, which cannot know it. The key
//     travels in the address's fragment, which no browser sends to any
//     server, and the page keeps it in its session's storage, out of the
//     address bar; it is never in a cookie, which a browser sends to every
//     server on 127.0.0.1 whatever its port, nor in any process's arguments
//     (browser.cpp);
//   - a request that changes anything must carry no Origin, or this page's:
//     a request some other page makes with the key it cannot have anyway;
//   - bodies and headers have limits, checked before they are read whole:
//     a request that would take the machine's memory (server.cpp);
//   - Host, Origin or the key given twice is refused, which would leave open
//     which of them counts; connections beyond a limit push out the oldest
//     that has not shown the key (server.cpp);
//   - every response carries a Content-Security-Policy that allows only
//     this origin and no framing, and nosniff: the page cannot be framed or
//     made to run another's script.
//
// Every handler is reached only through refuse().
#pragma once

#include <optional>
#include <string>

#include "studio/http.hpp"

namespace studio {

// A new key: 32 hexadecimal digits from the system's random source.
std::string make_key();

class Locks {
public:
    Locks(unsigned short port, std::string key);

    // The answer that refuses a request, judged on its head alone; nothing
    // if it may go on.
    [[nodiscard]] std::optional<Response> refuse(const Request& head) const;
    // Whether the request showed the key.
    [[nodiscard]] bool holds_key(const Request& head) const;
    // Adds the headers every response carries.
    void protect(Response& response) const;

    [[nodiscard]] const std::string& key() const { return key_; }

private:
    [[nodiscard]] bool host_is_ours(const std::string& host) const;

    unsigned short port_;
    std::string key_;
};

// The size of the largest body a request may carry: far more than any
// picture of a pet.
inline constexpr std::size_t kMaxBodyMiB = 16;
inline constexpr std::size_t kMaxBody = kMaxBodyMiB * 1024 * 1024;
inline constexpr std::size_t kMaxHeader = std::size_t{16} * 1024;

}  // namespace studio
