// The header copy: the marker scan, the author text and frame prefix 0, and
// templates that end early.
#include <string>

#include "files/pet_files.hpp"
#include "support/pet_folder.hpp"

namespace pet::test {
namespace {

using namespace std::string_literals;

// Header filler that leaves `left` bytes before the end of the first block in
// which the template is read.
std::string filler_to_block_end(std::size_t left) {
    return std::string(kLeadBlockSize - left, 'h');
}

struct LeadCase {
    const char* name;
    std::string lead;  // the header and the author text, up to the terminator
};

// A 00 byte after a wrongly recognised marker would be taken for the
// terminator, so the rows put one there: a scan that stops in the wrong place
// writes a different file.
const LeadCase kLeads[] = {
    // H = 6, T = 0: the marker opens the template and is followed by 00.
    {"marker alone", "AUTHOR"s},
    // H = 7, T = 3.
    {"one byte before the marker", "xAUTHORabc"s},
    // The scan stops at the first completion; the author text is "AUTHOR".
    {"marker twice", "AUTHORAUTHOR"s},
    // The second A breaks the match the first began and begins none itself.
    {"doubled A", "AAUTHOR\0AUTHORabc"s},
    {"doubled A, then a plain byte", "AAUTHORxAUTHORabc"s},
    {"A breaking three matched bytes", "AUTAUTHOR\0AUTHOR"s},
    {"A breaking five matched bytes", "AUTHOAUTHOR\0AUTHORz"s},
    {"00 breaking a match", "AUTH\0AUTHOR!"s},
    // The comparison is exact and case-sensitive.
    {"lower-case marker", "author\0AUTHORme"s},
    {"last letter in lower case", "AUTHOr\0AUTHORme"s},
    // 00 and FF are header bytes like any other.
    {"00 and FF in header and author text", "\xff\0\xff"s + "AUTHOR\xff\x01"},
    // A run of A bytes alternates between beginning and breaking a match, so
    // the last A of a run of 70,000 breaks one and "UTHOR" follows no match.
    {"long run of A", std::string(69999, 'A') + "AUTHOR\0AUTHOR"s},
    {"long header", std::string(100000, 'h') + "AUTHOR" + std::string(3000, 't')},
    // The template is read in blocks; a match, the marker or the author text
    // may span two of them.
    {"marker across a block boundary", filler_to_block_end(3) + "AUTHOR" + "author text"},
    {"marker ending a block", filler_to_block_end(6) + "AUTHOR" + "author text"},
    {"marker's last byte opening a block", filler_to_block_end(5) + "AUTHOR" + "author text"},
    {"match broken by a block's first byte", filler_to_block_end(3) + "AUTAUTHOR\0AUTHORabc"s},
    {"terminator ending a block", filler_to_block_end(8) + "AUTHORme"},
    {"terminator opening a block", filler_to_block_end(9) + "AUTHORme!"},
    {"author text across two blocks", "AUTHOR" + std::string(kLeadBlockSize * 2 + 17, 't')},
    {"match broken at a stdio buffer's end", std::string(4096 - 3, 'h') + "AUTAUTHOR\0AUTHORabc"s},
};

TEST(HeaderCopy, CopiesHeaderAndAuthorTextUpToTheTerminator) {
    for (const LeadCase& row : kLeads) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        const std::string template_bytes = make_template(row.lead);
        folder.write_inputs(template_bytes);
        expect_packed(folder, expected_pet(template_bytes, row.lead.size(), default_frames()));
    }
}

struct StraddlingCase {
    const char* name;
    std::string lead_end;  // the lead's last bytes, after the filler
};

// The first block ends at every byte of these, from before the first to after
// the last: a partial match, the marker and the terminator are each cut at
// every place. Where the scan forgets a partial match at a block's end, the
// marker is missed (and found later, in the unread tail) or a match that was
// broken is taken for one.
const StraddlingCase kStraddling[] = {
    {"marker, then the author text", "AUTHORme"},
    {"match broken by an A, then the marker", "AUTAUTHOR\0AUTHORabc"s},
};

TEST(HeaderCopy, LeadCutAnywhereByTheBlockBoundaryIsFoundAlike) {
    for (const StraddlingCase& row : kStraddling) {
        for (std::size_t before = 0; before <= row.lead_end.size(); ++before) {
            SCOPED_TRACE(std::string(row.name) + ", first block ending after byte " +
                         std::to_string(before));
            PetFolder folder;
            const std::string lead = filler_to_block_end(before) + row.lead_end;
            const std::string template_bytes = make_template(lead);
            folder.write_inputs(template_bytes);
            expect_packed(folder, expected_pet(template_bytes, lead.size(), default_frames()));
        }
    }
}

TEST(HeaderCopy, PetBeginsWithTemplateThroughFramePrefixZero) {
    PetFolder folder;
    const std::string lead = "HEAD\0AUTHOR"s;
    const std::string template_bytes = make_template(lead);
    folder.write_inputs(template_bytes);
    ASSERT_EQ(folder.run().status, 0);

    const std::string pet = folder.read("pet.ZRV");
    EXPECT_EQ(pet.size(), lead.size() + kAllRecordsSize);
    EXPECT_EQ(pet.substr(0, lead.size() + kPrefixSize),
              template_bytes.substr(0, lead.size() + kPrefixSize));
}

struct ShortPrefixRunCase {
    const char* name;
    std::string prefix_run;  // all the template holds after the author text
};

// The template ends inside the prefix run: the prefixes it does not supply
// are 00, and every record keeps its length.
const ShortPrefixRunCase kShortPrefixRuns[] = {
    {"terminator only", "\0"s},
    {"within frame prefix 0", "\0ab"s},
    {"within frame prefix 7", default_prefix_run().substr(0, 30)},
    {"one byte short", default_prefix_run().substr(0, kPrefixRunSize - 1)},
};

TEST(HeaderCopy, TemplateEndingInsideThePrefixRunGivesZeroBytes) {
    const std::string lead = "AUTHORme";
    for (const ShortPrefixRunCase& row : kShortPrefixRuns) {
        SCOPED_TRACE(row.name);
        PetFolder folder;
        const std::string template_bytes = make_template(lead, row.prefix_run, "");
        folder.write_inputs(template_bytes);
        const std::size_t after = row.prefix_run.size();
        const std::string found =
            "only " + std::to_string(after) + (after == 1 ? " byte follows" : " bytes follow") +
            " the author text; the prefix run needs 80, so frame prefixes " +
            std::to_string(after / 4) + " to 19 would be made up with 00 bytes";
        expect_packed(folder, expected_pet(template_bytes, lead.size(), default_frames()), {},
                      warning_line("org.bin", found));
    }
}

TEST(HeaderCopy, BytesAfterThePrefixRunAreNeverRead) {
    const std::string lead = "AUTHORme";
    const std::string tails[] = {"", "AUTHOR", std::string(200000, '\xee')};
    for (const std::string& tail : tails) {
        SCOPED_TRACE("tail of " + std::to_string(tail.size()) + " bytes");
        PetFolder folder;
        folder.write_inputs(make_template(lead, default_prefix_run(), tail));
        expect_packed(folder, expected_pet(make_template(lead, default_prefix_run(), ""),
                                           lead.size(), default_frames()));
    }
}

struct MalformedCase {
    const char* name;
    std::string template_bytes;
};

const MalformedCase kMalformed[] = {
    {"empty", ""s},
    {"no marker", "HEADER WITHOUT A MARKER\0\0\0\0"s},
    {"ends inside the marker", "headAUTHO"s},
    {"only marker broken by a doubled A", "AAUTHOR\0\0\0\0"s},
    {"lower-case marker only", "author\0\0\0\0"s},
    {"ends right after the marker", "AUTHOR"s},
    {"ends inside the author text", "AUTHORsomebody"s},
    {"300 KB of 00 bytes", std::string(300000, '\0')},
    {"long author text without an end", "AUTHOR" + std::string(200000, 't')},
};

TEST(HeaderCopy, TemplateWithoutMarkerOrTerminatorIsAFormatError) {
    // The template is judged before any byte is written: even where no byte
    // could be written at all, the message is the format error.
    RunOptions nothing_fits;
    nothing_fits.file_size_limit = 0;
    for (const MalformedCase& row : kMalformed) {
        for (const RunOptions& options : {RunOptions{}, nothing_fits}) {
            SCOPED_TRACE(std::string(row.name) + (options.file_size_limit ? ", no room" : ""));
            PetFolder folder;
            folder.write_inputs(row.template_bytes);
            folder.write("pet.ZRV", "earlier pet");
            expect_failure(folder, kFormatError, options);
        }
    }
}

}  // namespace
}  // namespace pet::test
