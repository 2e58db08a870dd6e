// The names Windows would not keep, judged alike on every system, since a
// folder on Linux may be shared with Windows and the rule is tested here
// where the Windows programs' tests cannot run.
#include <gtest/gtest.h>

#include <string>

#include "files/errors.hpp"

namespace pet {
namespace {

TEST(WindowsNames, DevicesEndsAndStreamsAreFaults) {
    const std::error_code device = FileError::name_device;
    const std::error_code end = FileError::name_end;
    const std::error_code colon = FileError::name_colon;
    const std::error_code none;
    struct Row {
        std::string name;
        std::error_code fault;
    };
    const Row rows[] = {
        {"f01.bmp", none},
        {".", none},
        {"..", none},
        {"x.bmp.", end},
        {"x.bmp ", end},
        {"CON.", end},
        {"f01.bmp:x", colon},
        {"NUL", device},
        {"nul.txt", device},
        {"Aux.tar.gz", device},
        {"prn", device},
        {"CON", device},
        // Spaces before the extension are dropped too.
        {"NUL .txt", device},
        {"con .bmp", device},
        {"COM1 .bmp", device},
        {"COM1", device},
        {"com9.txt", device},
        {"LPT5.bmp", device},
        {"COM0", device},
        {"lpt0.bmp", device},
        // Superscript one, two and three, in UTF-8.
        {"COM\u00b9", device},
        {"com\u00b2.txt", device},
        {"LPT\u00b3", device},
        {"lpt\u00b9 .bmp", device},
        {"COM\u2074", none},  // superscript four
        {"COM10", none},
        {"COM", none},
        {"LPT", none},
        {"NULL", none},
        {"CONSOLE.bmp", none},
        {" NUL", none},
        {"x NUL", none},
        {"COM\u00b9\u00b9", none},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("\"" + row.name + "\"");
        EXPECT_EQ(windows_name_fault(row.name), row.fault);
    }
}

}  // namespace
}  // namespace pet
