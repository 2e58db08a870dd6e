#include "studio/locks.hpp"

#include <array>
#include <cstdio>
#include <utility>

#ifdef _WIN32
#include <windows.h>
// bcrypt.h after windows.h
#include <bcrypt.h>
#else
#include <sys/random.h>
#endif

namespace studio {
namespace {

constexpr std::size_t kKeyBytes = 16;  // 128 bits

bool same(const std::string& a, const std::string& b) {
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

Response refusal(int status, const char* why) {
    Response response;
    response.status = status;
    response.content_type = "text/plain; charset=utf-8";
    response.body = why;
    return response;
}

}  // namespace

std::string make_key() {
    std::array<unsigned char, kKeyBytes> bytes{};
#ifdef _WIN32
    if (BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                        BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) {
        return {};
    }
#else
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
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", byte);
        key += hex;
    }
    return key;
}

Locks::Locks(unsigned short port, std::string key)
    : port_(port),
      key_(std::move(key)),
      // A cookie is not kept apart by port: each studio names its own.
      cookie_name_("petkit-studio-" + std::to_string(port)) {}

bool Locks::host_is_ours(const std::string& host) const {
    const std::string port = ":" + std::to_string(port_);
    return host == "127.0.0.1" + port || host == "localhost" + port;
}

bool Locks::holds_key(const Request& head) const {
    if (same(head.header("x-studio-key"), key_)) {
        return true;
    }
    // Cookie: a=b; petkit-studio-PORT=KEY; c=d
    const std::string cookies = head.header("cookie");
    const std::string wanted = cookie_name_ + "=";
    for (std::size_t at = 0; at < cookies.size();) {
        std::size_t end = cookies.find(';', at);
        if (end == std::string::npos) {
            end = cookies.size();
        }
        std::size_t start = at;
        while (start < end && cookies[start] == ' ') {
            ++start;
        }
        const std::string cookie = cookies.substr(start, end - start);
        if (cookie.rfind(wanted, 0) == 0 && same(cookie.substr(wanted.size()), key_)) {
            return true;
        }
        at = end + 1;
    }
    return false;
}

std::optional<Response> Locks::refuse(const Request& head) const {
    if (!host_is_ours(head.header("host"))) {
        return refusal(403, "This studio answers only at its own address.");
    }
    if (welcome(head)) {
        return std::nullopt;
    }
    if (!holds_key(head)) {
        return refusal(403, "Open the studio by the address petkit printed.");
    }
    if (head.method != "GET" && head.method != "HEAD") {
        const std::string origin = head.header("origin");
        const std::string port = ":" + std::to_string(port_);
        if (!origin.empty() && origin != "http://127.0.0.1" + port &&
            origin != "http://localhost" + port) {
            return refusal(403, "This studio takes changes only from its own page.");
        }
    }
    return std::nullopt;
}

std::optional<Response> Locks::welcome(const Request& head) const {
    if (head.method != "GET" || head.path != "/" || !same(head.parameter("key"), key_)) {
        return std::nullopt;
    }
    Response response;
    response.status = 303;
    response.content_type = "text/plain; charset=utf-8";
    response.headers.emplace_back("Location", "/");
    response.headers.emplace_back(
        "Set-Cookie", cookie_name_ + "=" + key_ + "; HttpOnly; SameSite=Strict; Path=/");
    return response;
}

void Locks::protect(Response& response) const {
    response.headers.emplace_back(
        "Content-Security-Policy",
        "default-src 'self'; img-src 'self' blob: data:; style-src 'self'; script-src 'self'; "
        "frame-ancestors 'none'; base-uri 'none'; form-action 'none'");
    response.headers.emplace_back("X-Content-Type-Options", "nosniff");
    // Other servers on 127.0.0.1 count as the same site, to which the
    // cookie goes: none of their pages may embed what this one serves.
    response.headers.emplace_back("Cross-Origin-Resource-Policy", "same-origin");
    response.headers.emplace_back("X-Frame-Options", "DENY");
    response.headers.emplace_back("Referrer-Policy", "no-referrer");
    response.headers.emplace_back("Cache-Control", "no-store");
}

}  // namespace studio
