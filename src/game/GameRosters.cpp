/*
 * Builds the page's two roster columns, each a header, a list and a footer, and refills them from
 * a game record. The constructor wires each list so that a right click opens the add-player menu,
 * a double click asks for a replacement, and selecting a row clears the other list's selection.
 * Fill stores a pointer to the record it was given, and ShowMenu later reads that record for its
 * caption, so a record must outlive its last Fill.
 */
#include "game/GameRosters.h"

#include "game/EventRegistration.h"
#include "game/LiveGame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

TGameRosters::TGameRosters(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    // One loop body serves both teams; each lambda captures `side`, so its handler knows which
    // list it came from.
    for (TSide side : {sideA, sideB}) {
        auto *column = new QVBoxLayout;
        FHeaders[side] = new QLabel(this);
        FFooters[side] = new QLabel(this);
        FLists[side] = new QListWidget(this);
        FLists[side]->setObjectName(side == sideA ? QStringLiteral("lvTeamA") : QStringLiteral("lvTeamB"));
        FHeaders[side]->setStyleSheet(QStringLiteral("QLabel { background: #24364f; color: white; padding: 4px; "
                                                     "font-weight: bold; }"));
        QFont f = FLists[side]->font();
        f.setPointSizeF(f.pointSizeF() * 1.25);
        FLists[side]->setFont(f);
        FLists[side]->setContextMenuPolicy(Qt::CustomContextMenu);
        column->addWidget(FHeaders[side]);
        column->addWidget(FLists[side], 1);
        column->addWidget(FFooters[side]);
        row->addLayout(column, 1); // the two rosters share the width equally
        connect(FLists[side], &QWidget::customContextMenuRequested, this,
                [this, side](const QPoint &at) { ShowMenu(side, at); });
        connect(FLists[side], &QListWidget::itemDoubleClicked, this,
                [this, side](QListWidgetItem *item) { emit ReplacePlayerRequested(side, FLists[side]->row(item)); });
        connect(FLists[side], &QListWidget::itemSelectionChanged, this, [this, side] {
            QListWidget *other = FLists[side == sideA ? sideB : sideA];
            // Only this side clears the other. The other list's own handler then sees its
            // selection empty and does nothing, so the two handlers never bounce.
            if (!FLists[side]->selectedItems().isEmpty() && !other->selectedItems().isEmpty())
                other->clearSelection();
        });
    }
}

void TGameRosters::Fill(const TGameRecord &r)
{
    // Only the address is kept, not a copy. ShowMenu reads this record later.
    FRecord = &r;
    const QColor shade = palette().color(QPalette::AlternateBase).darker(104);
    for (TSide side : {sideA, sideB}) {
        const TTeam &team = side == sideA ? r.Team_a : r.Team_b;
        FHeaders[side]->setText(QString::fromStdString(RosterGroupHeader(r, side)));
        FFooters[side]->setText(QString::fromStdString(RosterGroupFooter(r, side)));
        QListWidget *list = FLists[side];
        list->clear();
        // A PlayersCount read from a file can exceed the array. For example, 30 becomes 26, so the
        // loop never reads past Players.
        const std::uint32_t used = std::min<std::uint32_t>(team.PlayersCount, MaxPlayers);
        for (std::uint32_t i = 0; i < used; ++i) {
            auto *item = new QListWidgetItem(QString::fromStdString(PlayerEntryText(team.Players[i])), list);
            // Rows 0, 2, 4 and so on are shaded, which starts with the first player.
            if (i % 2 == 0)
                item->setBackground(shade);
        }
    }
}

void TGameRosters::ShowMenu(TSide side, const QPoint &at)
{
    // Before the first Fill there is no record to caption the menu, so no menu appears.
    if (!FRecord)
        return;
    QMenu menu(this);
    QAction *add = menu.addAction(QString::fromStdString(AddPlayerMenuCaption(*FRecord, side)));
    // exec blocks until the menu closes. It returns null when the menu is dismissed, so only
    // choosing the entry emits.
    if (menu.exec(FLists[side]->viewport()->mapToGlobal(at)) == add)
        emit AddPlayerRequested(side);
}
