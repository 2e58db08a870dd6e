// Opening the user's browser on the studio with its key in no process's
// arguments, where any user of the machine could read it (ps, /proc): the
// browser is given a page in a folder of the user's own that only the user
// can read (mode 0700, the page 0600), and the page sends it on to the
// address. On Linux that folder is where a browser packaged as a snap can
// read it too: such a browser sees neither /tmp, nor $XDG_RUNTIME_DIR, nor
// any hidden folder at the top of the home folder (~/.cache, ~/.local), only
// the home folder's other files. So it is a hidden folder inside the pet's
// folder where that is in the home folder and the user's alone, else a
// folder in the home folder, else one in the temporary folder. A flatpak
// browser is handed the file through its document portal, wherever it is.
// The page and its folder go once the studio's page has shown the key, or
// when the studio ends, by a signal too.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

namespace studio {

class BrowserOpening {
public:
    BrowserOpening();
    ~BrowserOpening();
    BrowserOpening(const BrowserOpening&) = delete;
    BrowserOpening& operator=(const BrowserOpening&) = delete;

    // Why the browser was not opened.
    struct Failure {
        enum class Kind {
            page,     // the page could not be written: `error`
            missing,  // there is no `opener`
            status,   // `opener` ended with exit status `number`
            signal,   // `opener` was ended by signal `number`
        };
        Kind kind = Kind::page;
        std::string opener;
        int number = 0;
        std::error_code error;
    };
    using Failed = std::function<void(const Failure&)>;

    // Writes the page that leads to `address`, in or beside `folder` (the
    // folder served), and opens the browser on it. Where that fails,
    // `failed` is called: at once, or once the opener has ended (on a
    // thread of its own, which waits for the opener so that it leaves no
    // zombie behind).
    void open(const std::string& address, const std::filesystem::path& folder, Failed failed);
    // Removes the page and its folder.
    void done();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace studio
