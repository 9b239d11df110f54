#pragma once

// A game file assembled byte by byte from the layout table, without the record structure: the
// signature, a record with a few fields at their offsets, a text block with a UTF-16LE payload,
// a snapshot block and an answer block. Tests compare what the engine writes and reads with it.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace handmade {

inline void PutU32(std::string &b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline void PutU16(std::string &b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

// A short string: the length byte, then the characters (already single-byte).
inline void PutShort(std::string &b, std::size_t at, const std::string &chars)
{
    b[at] = static_cast<char>(chars.size());
    b.replace(at + 1, chars.size(), chars);
}

// "Енисей", "Динамо", "Тренер" and "Игрок" in Windows-1251.
inline const std::string Enisey = "\xC5\xED\xE8\xF1\xE5\xE9";
inline const std::string Dinamo = "\xC4\xE8\xED\xE0\xEC\xEE";
inline const std::string Trener = "\xD2\xF0\xE5\xED\xE5\xF0";
inline const std::string Igrok = "\xC8\xE3\xF0\xEE\xEA";

inline const std::string Guid1 = "{01234567-89AB-CDEF-0123-456789ABCDEF}";
inline const std::string Guid2 = "{FEDCBA98-7654-3210-FEDC-BA9876543210}";

// ASCII and Cyrillic text as UTF-16LE, written out by hand: ASCII bytes get a zero high byte,
// the few Cyrillic letters used here their code points.
inline std::string Utf16(const std::u16string &s)
{
    std::string out;
    for (char16_t c : s) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

constexpr std::size_t RecordAt = 4;
constexpr std::size_t RecordSize = 11392;
constexpr std::size_t TeamA = RecordAt + 76, TeamB = RecordAt + 5696, Rules = RecordAt + 11316;

// The record alone (11392 bytes), with `total` as its game clock.
inline std::string Record(std::uint32_t total)
{
    std::string b(4 + RecordSize, '\0');
    PutShort(b, RecordAt + 0, "t1");
    PutShort(b, RecordAt + 37, "p42");
    PutShort(b, TeamA + 0, "ta");
    PutShort(b, TeamA + 37, Enisey);
    PutShort(b, TeamA + 88, "c1");
    PutShort(b, TeamA + 125, Trener);
    PutU32(b, TeamA + 228, 3);   // Score
    PutU16(b, TeamA + 232, 270); // _pen_time_person
    PutU16(b, TeamA + 234, 120); // _pen_time_command
    PutU32(b, TeamA + 236, 4);   // _grad
    PutU32(b, TeamA + 252, 1);   // _timeouts
    const std::size_t p0 = TeamA + 256, p1 = p0 + 148;
    PutShort(b, p0, "pa7");
    PutShort(b, p0 + 37, Igrok);
    PutU32(b, p0 + 140, 7);
    b[p0 + 144] = 1; // captain
    PutShort(b, p1, "pa1");
    PutU32(b, p1 + 140, 0xFFFFFFFFu);          // Num -1
    b[p1 + 145] = 1;                           // goalkeeper
    PutU32(b, TeamA + 4104, 2);                // PlayersCount
    const std::size_t d1 = TeamA + 4108 + 168; // second penalty slot
    b[d1] = 1;
    PutShort(b, d1 + 4, "pa7");
    PutU32(b, d1 + 4 + 140, 7);
    PutU32(b, d1 + 156, 0xFFFFFFFBu); // SecondsLeft -5
    PutU32(b, d1 + 160, 300);
    b[d1 + 164] = 1;
    PutShort(b, TeamB + 0, "tb");
    PutShort(b, TeamB + 37, Dinamo);
    PutU32(b, TeamB + 228, 1);
    b[Rules + 0] = 3;
    PutU32(b, Rules + 4, 2700);
    b[Rules + 16] = 1;
    PutU32(b, Rules + 24, 600);
    PutU32(b, Rules + 36, 0xFFFFFFFFu); // timeouts -1
    PutU32(b, Rules + 44, 600);
    b[Rules + 49] = 1;
    b[RecordAt + 11368] = 2;            // gsPaused
    PutU32(b, RecordAt + 11372, 101);   // period_index
    PutU32(b, RecordAt + 11376, total); // TotalGameTime
    PutU32(b, RecordAt + 11380, 123);   // PeriodTime
    PutU32(b, RecordAt + 11384, 45);    // PausedTime
    b[RecordAt + 11388] = 7;            // NotifiesPassed
    return b.substr(RecordAt);
}

inline std::string BlockHeader(std::uint32_t length, std::uint32_t parent, const std::string &guid, std::uint8_t type)
{
    std::string h(85, '\0');
    PutU32(h, 0, length);
    PutU32(h, 4, parent);
    for (std::size_t i = 0; i < guid.size(); ++i)
        h[8 + 2 * i] = guid[i]; // ASCII in UTF-16LE
    h[84] = static_cast<char>(type);
    return h;
}

// {"a":"ё"} and the answer "1|00:10\r\nПринято".
inline const std::string ActionText = Utf16(u"{\"a\":\"\u0451\"}");
inline const std::string AnswerText = Utf16(u"1|00:10\r\n\u041F\u0440\u0438\u043D\u044F\u0442\u043E");

constexpr std::uint32_t ActionAt = 11396;
constexpr std::uint32_t SnapshotAt = ActionAt + 85 + 18;
constexpr std::uint32_t AnswerAt = SnapshotAt + 11477;

inline std::string File()
{
    std::string f = "GAME" + Record(5000);
    f += BlockHeader(85 + static_cast<std::uint32_t>(ActionText.size()), 0, Guid1, 160) + ActionText;
    f += BlockHeader(11477, 0, Guid2, 208) + Record(4000);
    f += BlockHeader(85 + static_cast<std::uint32_t>(AnswerText.size()), ActionAt, Guid1, 176) + AnswerText;
    return f;
}

inline void Write(const std::filesystem::path &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string Read(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh folder per test, removed afterwards.
struct TTempDir
{
    std::filesystem::path Path;
    explicit TTempDir(const std::string &name)
        : Path(std::filesystem::temp_directory_path() /
               ("hockeys-" + name + "-" + std::to_string(std::random_device{}())))
    {
        std::filesystem::remove_all(Path);
        std::filesystem::create_directories(Path);
    }
    ~TTempDir() { std::filesystem::remove_all(Path); }
    std::string operator/(const std::string &file) const { return (Path / file).string(); }
};

} // namespace handmade
