#pragma once

// The checks the registration dialog runs before building an event. Only the first failure counts:
// its message is shown and nothing changes.

#include "game/GameEvents.h"

#include <string>

namespace CheckMessage {
inline constexpr const char *NotPlaying = "Невозможно создать событие вне игры";
inline constexpr const char *NoGoalAuthor = "Не выбран автор гола";
inline constexpr const char *NoTeam = "Не выбрана команда";
inline constexpr const char *NoWording = "Не выбрана формулировка";
inline constexpr const char *NoCardWording = "Не выбрана формулировка для карточки";
inline constexpr const char *NoPenalisedPlayer = "Не выбран игрок для удаления";
inline constexpr const char *AlreadyDeleted = "Невозможно удалить игрока, уже удален?";
inline constexpr const char *NoCase = "Не выбрано ни одно событие";
inline constexpr const char *NoCaseTeam = "Не выбрана команда для игрового события";
inline constexpr const char *NoTimeEvent = "Не выбрано ни одно событие времени!";
inline constexpr const char *NoCompensatedTime = "Не выбрано компенсированное время";
inline constexpr const char *NoPlayer = "Не выбран игрок";
inline constexpr const char *NoResult = "Не выбран результат";
inline constexpr const char *NoUnrealisedWording = "Не выбрана причина нереализованного 12-метрового удара";
} // namespace CheckMessage

// The message of the first failing check, or empty when the selection may be built.
std::string CheckEvent(const EventSelection &sel, const TGameLogic &game);
