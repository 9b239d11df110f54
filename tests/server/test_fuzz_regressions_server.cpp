// What fuzzing the server's request handling (fuzz/targets/FuzzServerRequest.cpp) found: every
// request it once failed on (kept in fuzz/regressions/server_request/) replayed through the same
// target, whose promises are checked here too, with a few requests of our own.
#include "targets/FuzzTarget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace std::string_literals;

int FuzzServerRequest(const std::uint8_t *data, std::size_t size);

namespace {

void RunRequest(const std::string &input)
{
    try {
        FuzzServerRequest(reinterpret_cast<const std::uint8_t *>(input.data()), input.size());
    } catch (const fuzz::EBrokenPromise &e) {
        ADD_FAILURE() << "broken promise: " << e.what();
    } catch (const std::exception &e) {
        ADD_FAILURE() << "escaped: " << e.what();
    }
}

} // namespace

TEST(FuzzRegressions, ServerRequests)
{
    const char *source = std::getenv("HOCKEYS_SOURCE_DIR");
    const auto folder = std::filesystem::path(source ? source : ".") / "fuzz" / "regressions" / "server_request";
    if (std::filesystem::is_directory(folder))
        for (const auto &entry : std::filesystem::directory_iterator(folder)) {
            SCOPED_TRACE(entry.path().string());
            std::ifstream in(entry.path(), std::ios::binary);
            RunRequest({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
        }
    for (const std::string &input : {
             "GET /apiv1/persons?&filters[is_player]=1&orderBy[last_name]=asc&\ncolumns: _ID,last_name\nlimit: 5\n\n"s,
             "PUT /apiv1/teams\n\n{\"name\": \"Команда\"}"s,
             "PUT /apiv1/persons\n\n{\"name\": \"Ф\", \"birth_date\": \"2001-02-30\"}"s,
             "PUT /hockey-match/action\n\n{\"GUID\": \"{1}\", \"action\": \"0. Common\", \"time\": 1e999}"s,
             "GET /apiv1/persons?filters%5B%D0%98%5D=%zz&\n\n"s,
             "DELETE /apiv1/nothing/1\n\n"s,
         }) {
        SCOPED_TRACE(input);
        RunRequest(input);
    }
}
