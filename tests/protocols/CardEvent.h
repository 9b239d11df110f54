#pragma once
// A white card as the live game stores it, member for member.

#include "backend/kestalJSON.h"

inline TJSON CardEvent()
{
    return TJSON::parse(R"({
"GUID": "{0F6B1A8E-52C3-4B8E-9D1F-7A2C3E4B5D60}",
"action": "2. Штрафы",
"time": 754,
"tournament": {"_ID": "t-42"},
"protocol": {"_ID": "p-7"},
"round": 1,
"card": "Белая карточка",
"team": {"_ID": "team-b", "name": "Динамо"},
"mutually_deletion": false,
"team_penalty": true,
"player": {"_ID": "pb5", "name": "Кузнецов Илья"},
"deletes_w_dur": 300,
"deletes_b_dur": 600,
"form": "3. Задержка игры",
"delete_form": 3,
"stats": {"team_a": {"score": 1}, "team_b": {"score": 0}},
"note": null,
"list": [1, 2]
})");
}
