// The studio's routes: each request, once the locks have let it in, to the
// workspace operation it names (api.md lists them).
#pragma once

#include "studio/http.hpp"
#include "studio/workspace.hpp"

namespace studio {

struct Routed {
    Response response;
    bool close = false;  // the page asked the studio to end
};

Routed route(const Request& request, Workspace& workspace);

}  // namespace studio
