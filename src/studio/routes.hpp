// The studio's routes, in one table (api.md lists them): each request's
// method and path, where it is answered, whether it needs the key, and what
// answers it. The server reads the table to send a request to its thread,
// the locks to know which requests need no key, and route() to answer.
#pragma once

#include <string_view>

#include "messages/language.hpp"
#include "messages/message.hpp"
#include "studio/http.hpp"
#include "studio/served_folder.hpp"

namespace studio {

struct Routed {
    Response response;
    bool close = false;  // the page asked the studio to end
};

// Where a request is answered: at once, on the thread that answers every
// request; beside it, on a thread for work that takes long (an animation
// drawn), so that no other request waits for it; or on the thread of
// changes, one at a time in the order they came.
enum class Work { at_once, beside, change };

struct Route {
    std::string_view method;
    // The path; where it ends in '/', the start of every path it takes.
    std::string_view path;
    Work work;
    bool needs_key;
    Routed (*answer)(const Request& request, ServedFolder& served);
};

// The route a request takes, by its method and path; none where there is
// none.
const Route* route_of(const Request& request);

// The request answered by its route; 404 where it has none, or its
// parameters are none the route takes.
Routed route(const Request& request, ServedFolder& served);

// The language a request wants its words in: the page's `lang`, else the
// browser's first choice (a refusal may be read as a page of its own).
messages::Language language_of(const Request& request);

// A refusal or failure in a line of plain text, in that language.
Response plain(int status, const messages::Message& message, messages::Language language);

// 404, in a line of plain text.
Response not_found(messages::Language language);

}  // namespace studio
