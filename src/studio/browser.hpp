// Opening the user's browser on the studio with its key in no process's
// arguments, where any user of the machine could read it (ps, /proc): the
// browser is given a page in a folder of the user's own that only the user
// can read, and the page sends it on to the address. The page and its
// folder go once the studio's page has shown the key, or when the studio
// ends, by a signal too.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace studio {

class BrowserOpening {
public:
    BrowserOpening();
    ~BrowserOpening();
    BrowserOpening(const BrowserOpening&) = delete;
    BrowserOpening& operator=(const BrowserOpening&) = delete;

    // Writes the page that leads to `address` and opens the browser on it;
    // false where either cannot be done.
    bool open(const std::string& address);
    // Removes the page and its folder.
    void done();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace studio
