/*
 * Makes the run's key and judges each request's head before any handler sees it. refuse() checks
 * in a fixed order: the Host for every request, then lets through the routes the table marks as
 * needing no key, then asks for the key, and for any method but GET and HEAD an Origin that is
 * absent or this server's own. protect() adds the same headers to every response. Host and Origin
 * are compared against the port given at construction, so a Locks must be made with the port the
 * socket is on.
 */
#include "studio/locks.hpp"

#include <array>
#include <utility>

#include "messages/text.hpp"
#include "studio/routes.hpp"

#ifdef _WIN32
#include <windows.h>
// bcrypt.h after windows.h
#include <bcrypt.h>
#else
#include <sys/random.h>
#endif

namespace studio {
namespace {

// Sixteen bytes, each written as two hexadecimal digits, give the 32 digits the key is made of.
constexpr std::size_t kKeyBytes = 16;  // 128 bits

// Every byte pair is XORed and the results ORed together, so the loop runs over the whole length
// whether the first byte or the last differs; only a different length returns early.
bool equal_in_constant_time(const std::string& a, const std::string& b) {
    // Compared in full, so that the time taken tells nothing of the key.
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

}  // namespace

std::string make_key() {
    std::array<unsigned char, kKeyBytes> bytes{};
#ifdef _WIN32
    // A failing random source gives an empty key, never one partly filled.
    if (BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                        BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) {
        return {};
    }
#else
    // getrandom may hand back fewer bytes than asked, so it is called again for the rest until all
    // 16 are filled; an error or a zero return gives up with an empty key.
    for (std::size_t got = 0; got < bytes.size();) {
        const ssize_t read = getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (read <= 0) {
            return {};
        }
        got += static_cast<std::size_t>(read);
    }
#endif
    std::string key;
    for (const unsigned char byte : bytes) {
        // Two digits per byte, so the key's length is always twice kKeyBytes.
        key += messages::hex(byte, 2);
    }
    return key;
}

Locks::Locks(unsigned short port, std::string key) : port_(port), key_(std::move(key)) {}

bool Locks::host_is_ours(const std::string& host) const {
    const std::string port = ":" + std::to_string(port_);
    return host == "127.0.0.1" + port || host == "localhost" + port;
}

bool Locks::holds_key(const Request& head) const {
    return equal_in_constant_time(head.header("x-studio-key"), key_);
}

std::optional<Response> Locks::refuse(const Request& head) const {
    // Host is judged before the route, so even the routes that need no key are refused under a
    // foreign name.
    if (!host_is_ours(head.header("host"))) {
        return plain(403, messages::message_of(messages::Id::studio_refused_host),
                     language_of(head));
    }
    // The routes that need no key are the table's to say.
    if (const Route* route = route_of(head); route != nullptr && !route->needs_key) {
        return std::nullopt;
    }
    // A missing header compares as a string of another length and is refused like a wrong key.
    if (!holds_key(head)) {
        return plain(403, messages::message_of(messages::Id::studio_refused_key),
                     language_of(head));
    }
    if (head.method != "GET" && head.method != "HEAD") {
        const std::string origin = head.header("origin");
        const std::string port = ":" + std::to_string(port_);
        if (!origin.empty() && origin != "http://127.0.0.1" + port &&
            origin != "http://localhost" + port) {
            return plain(403, messages::message_of(messages::Id::studio_refused_origin),
                         language_of(head));
        }
    }
    return std::nullopt;
}

// Called on every response, refused ones included, since the headers do not depend on what was
// asked.
void Locks::protect(Response& response) const {
    response.headers.emplace_back(
        "Content-Security-Policy",
        "default-src 'self'; img-src 'self' blob: data:; style-src 'self'; script-src 'self'; "
        "frame-ancestors 'none'; base-uri 'none'; form-action 'none'");
    response.headers.emplace_back("X-Content-Type-Options", "nosniff");
    // Other servers on 127.0.0.1 count as the same site: none of their
    // pages may embed what this one serves.
    response.headers.emplace_back("Cross-Origin-Resource-Policy", "same-origin");
    response.headers.emplace_back("X-Frame-Options", "DENY");
    response.headers.emplace_back("Referrer-Policy", "no-referrer");
    response.headers.emplace_back("Cache-Control", "no-store");
}

}  // namespace studio
