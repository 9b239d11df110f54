#pragma once

// The tile layout of a list (the references page): one tile per row, as wide as the list minus
// 18 pixels, with the icon, the caption and one line of further text under it. The tile size is
// worked out again whenever the list is resized.
//
//   SetTileView(list);
//   item->setData(TileTextRole, QStringLiteral("Все стадионы"));   // the line under the caption

#include <Qt>

class QListWidget;

inline constexpr int TileTextRole = Qt::UserRole + 1;

void SetTileView(QListWidget *List);
void UpdateTileSize(QListWidget *List);
