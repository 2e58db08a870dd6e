// A request and its response as the studio's own code sees them: the
// server (the one module that knows Boost.Beast) turns the network's into
// these and back.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace studio {

struct Request {
    std::string method;                        // "GET", "POST", "PUT"
    std::string path;                          // without the query
    std::map<std::string, std::string> query;  // decoded
    // The headers the studio reads, by their names in lower case: host,
    // origin, cookie, x-studio-key.
    std::map<std::string, std::string> headers;
    std::string body;

    [[nodiscard]] std::string header(const std::string& name) const {
        const auto found = headers.find(name);
        return found == headers.end() ? std::string() : found->second;
    }
    [[nodiscard]] std::string parameter(const std::string& name) const {
        const auto found = query.find(name);
        return found == query.end() ? std::string() : found->second;
    }
};

struct Response {
    int status = 200;
    std::string content_type = "application/json; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// Splits a request target into its path and its decoded query.
void parse_target(std::string_view target, Request& request);

}  // namespace studio
