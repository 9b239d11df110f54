#pragma once

// What every fuzz target shares. A target is one function of the input bytes; built by the fuzz
// project it is libFuzzer's entry point, built into an ordinary test (HOCKEYS_FUZZ_REPLAY defined
// to the function's name) it is a plain function the test calls with the crashers kept in
// fuzz/regressions, so a fault found once stays found.
//
// Besides the sanitizers' own findings, a target states what must hold whatever the input
// (FUZZ_CHECK): a broken promise is a finding as much as a crash is.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#ifdef HOCKEYS_FUZZ_REPLAY
#define HOCKEYS_FUZZ_ENTRY(name) int name(const std::uint8_t *data, std::size_t size)
#else
#define HOCKEYS_FUZZ_ENTRY(name) extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
#endif

namespace fuzz {

// A promise broken by the input given to the target.
class EBrokenPromise : public std::logic_error
{
  public:
    using std::logic_error::logic_error;
};

[[noreturn]] inline void Broken(const char *what, const char *file, int line)
{
    const std::string text = std::string(file) + ":" + std::to_string(line) + ": " + what;
#ifdef HOCKEYS_FUZZ_REPLAY
    throw EBrokenPromise(text);
#else
    // Aborting makes libFuzzer keep the input as a crasher.
    std::fprintf(stderr, "broken promise: %s\n", text.c_str());
    std::abort();
#endif
}

// A folder of this process for the files a target writes: memory-backed where there is one, so a
// run neither wears the disk nor waits for it. Removed when the process ends.
inline const std::string &ScratchFolder()
{
    struct TFolder
    {
        std::filesystem::path Path;
        TFolder()
        {
            std::filesystem::path base = std::filesystem::temp_directory_path();
            if (const char *dir = std::getenv("HOCKEYS_FUZZ_SCRATCH"); dir && *dir)
                base = dir;
            else if (std::error_code ec; std::filesystem::is_directory("/dev/shm", ec))
                base = "/dev/shm";
            Path = base / ("hockeys-fuzz-" + std::to_string(std::random_device{}()));
            std::filesystem::create_directories(Path);
        }
        ~TFolder()
        {
            std::error_code ec;
            std::filesystem::remove_all(Path, ec);
        }
    };
    static const TFolder folder;
    static const std::string path = folder.Path.string();
    return path;
}

} // namespace fuzz

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::fuzz::Broken(#condition, __FILE__, __LINE__);                                                            \
    } while (false)
