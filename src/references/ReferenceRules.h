#pragma once

// What the reference editors decide, without their windows: the person's full name and its parts,
// the role check, the photo storage's answer, the statistics site's addresses, and the editors'
// texts.

#include <array>
#include <optional>
#include <string>

inline constexpr const char *NoRoleMessage = "Не выбрана ни одна галочка Игрок/Судья/Тренер";
inline constexpr const char *NewPersonHeading = "Новая персона";
inline constexpr const char *EditPersonHeading = "Редактирование персоны";
inline constexpr const char *NewTeamTitle = "Новая команда";
inline constexpr const char *EditTeamTitle = "Редактирование команды";
// The referee categories a person may hold, in the order offered.
inline constexpr std::array<const char *, 5> JudgeCategories = {"БК", "1К", "2К", "3К", "ВК"};

// "%s %s %s": family name, given name, patronymic, joined by single blanks whatever is empty.
std::string FullName(const std::string &Family, const std::string &Given, const std::string &Patronymic);

// A full name typed elsewhere, split into family name, given name and patronymic: the first three
// words, in order; a part without a word stays nullopt (its field is left as it is), words after
// the third are ignored. Words are separated by any run of blanks, so a doubled blank typed in
// haste does not empty the given name and push it into the patronymic.
std::array<std::optional<std::string>, 3> ParseFullName(const std::string &Value);

// Leading and trailing blanks (spaces, tabs, line breaks) removed.
std::string TrimBlanks(const std::string &Value);

// At least one of the roles must be ticked for a person to be saved.
inline bool HasRole(bool IsPlayer, bool IsTrainer, bool IsJudge)
{
    return IsPlayer || IsTrainer || IsJudge;
}

// The photo storage answers a JSON array of objects, each with its identifier in "ID" (not "_ID");
// the last one is the photo's. Raises EJSONError when the answer is anything else, an empty array
// included: then nothing was stored that the record could point at.
std::string StorageIDFromAnswer(const std::string &Answer);

// The content type of an uploaded picture by its file name's extension (octet-stream otherwise).
std::string PictureContentType(const std::string &FileName);

// The statistics site's page of a record: Host (its trailing "/" dropped) + "/hockey/stats.php?r="
// + Kind ("person", "tournament", "protocol") + "/" + ID. Empty without a host.
std::string StatisticsAddress(const std::string &Host, const std::string &Kind, const std::string &ID);
