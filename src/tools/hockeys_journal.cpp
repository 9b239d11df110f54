// hockeys-journal: reads game.bin for support staff and tests.
//   dump FILE     the record, every block and the damaged tail as one JSON object
//   pending FILE  the event records not yet delivered to the league's backend, as a JSON array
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
        Print(PendingEvents(journal, &unparsed));
        for (std::uint32_t offset : unparsed)
            std::cerr << "hockeys-journal: the action block at offset " << offset
                      << " holds no JSON record; its text is listed as is\n";
    }
    if (journal.Damaged) {
        std::cerr << "hockeys-journal: damaged block at offset " << journal.Damaged->Offset << " ("
                  << journal.Damaged->Reason << "); " << journal.Damaged->IgnoredBytes << " bytes ignored\n";
        return 1;
    }
    return 0;
}
