// The studio's routes: each request, once the locks have let it in, to the
// workspace operation it names (api.md lists them).
#pragma once

#include "messages/language.hpp"
#include "messages/message.hpp"
#include "studio/http.hpp"
#include "studio/workspace.hpp"

namespace studio {

struct Routed {
    Response response;
    bool close = false;  // the page asked the studio to end
};

Routed route(const Request& request, Workspace& workspace);

// The language a request wants its words in: the page's `lang`, else the
// browser's first choice (a refusal may be read as a page of its own).
messages::Language language_of(const Request& request);

// A refusal or failure in a line of plain text, in that language.
Response plain(int status, const messages::Message& message, messages::Language language);

}  // namespace studio
