// hockeys-journal: reads game.bin for support staff and tests.
//   dump FILE     the record, every block and the damaged tail as one JSON object
//   pending FILE  the event records not yet delivered to the league's backend, as a JSON array
// Blocks whose Length fits but whose type or payload is not what we write (an unknown type, a
// snapshot of the wrong size, a text of odd length) are shown and passed over; stderr names them.
// Exit status: 0 for a whole file, 1 when a damaged tail was ignored (the JSON is still printed),
// 2 when the file cannot be read as a game file at all, or for a wrong command line.

#include "game/GameFile.h"
#include "tools/JournalJson.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

namespace {

constexpr const char *Usage = "usage: hockeys-journal dump FILE\n"
                              "       hockeys-journal pending FILE\n";

void Print(const nlohmann::ordered_json &j)
{
    // Texts are UTF-8 by construction; replace rather than fail should a byte slip through.
    std::cout << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << Usage;
        return 0;
    }
    if (argc != 3 || (std::string(argv[1]) != "dump" && std::string(argv[1]) != "pending")) {
        std::cerr << Usage;
        return 2;
    }
    const std::string command = argv[1];
    const std::string path = argv[2];

    TGameRecord record;
    TJournal journal;
    try {
        journal = ReadJournalFile(path, record);
    } catch (const std::exception &e) {
        std::cerr << "hockeys-journal: " << e.what() << '\n';
        return 2;
    }

    if (command == "dump") {
        Print(JournalToJson(record, journal));
    } else {
        std::vector<std::uint32_t> unparsed;
        std::vector<std::string> reasons;
        Print(PendingEvents(journal, &unparsed, &reasons));
        for (std::size_t i = 0; i < unparsed.size(); ++i)
            std::cerr << "hockeys-journal: the action block at offset " << unparsed[i]
                      << " holds no readable JSON record (" << reasons[i] << "); its text is listed as is\n";
    }
    for (const TBlockInfo &b : journal.Blocks)
        if (!b.Note.empty())
            std::cerr << "hockeys-journal: block at offset " << b.Offset << " passed over (" << b.Note << ")\n";
    if (journal.Damaged) {
        std::cerr << "hockeys-journal: damaged block at offset " << journal.Damaged->Offset << " ("
                  << journal.Damaged->Reason << "); " << journal.Damaged->IgnoredBytes << " bytes ignored\n";
        return 1;
    }
    return 0;
}
