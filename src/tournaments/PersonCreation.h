#pragma once

// A player who is not in the league yet, created from the name typed into a roster: the person
// editor opens on a new person with the name split into its fields and "Игрок" ticked.

#include <string>

class QWidget;

// True when the person was saved; Name is the full name the editor shows, ID the new "_ID".
bool CreatePlayerFromName(QWidget *Owner, const std::string &TypedName, std::string &Name, std::string &ID);
