/*
 * Builds the tournaments page: a list with fixed headers and buttons whose clicks become signals
 * carrying the single selected row. Load fills the list from the tournaments descriptor, limited
 * to one season when a season ID is given, sorts it and makes the first row current without
 * selecting it. UpdateActions enables each button from the selection count through ActionEnabled.
 * SelectedRow returns a row only when exactly one is selected, so copy, edit and application
 * requests are never emitted for no rows or several.
 */
#include "shell/uTournamentsPage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "framework/QtListTargets.h"
#include "shell/ListViewEx.h"
#include "shell/PageActions.h"
#include "shell/PageWidgets.h"

TTournamentsPage::TTournamentsPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageTournaments"));
    FAdd = PageButton(this, QStringLiteral("Добавить турнир ..."), QStringLiteral("addTournament"),
                      QStringLiteral("Новый турнир (Insert)"));
    FCopy = PageButton(this, QStringLiteral("Скопировать"), QStringLiteral("copyTournament"),
                       QStringLiteral("Новый турнир по образцу выбранного"));
    FEdit = PageButton(this, QStringLiteral("Редактировать турнир"), QStringLiteral("editTournament"),
                       QStringLiteral("Изменить выбранный турнир (Enter)"));
    FApplication = PageButton(this, QStringLiteral("Заявка на турнир ..."), QStringLiteral("applyForTournament"),
                              QStringLiteral("Команды и игроки, заявленные на турнир"));
    FDelete = PageButton(this, QStringLiteral("Удалить турнир"), QStringLiteral("deleteTournament"));
    FDelete->hide(); // deleting from these pages is not offered

    FList = new TListViewEx(this);
    FList->setObjectName(QStringLiteral("tournaments"));
    FList->setAccessibleName(QStringLiteral("Турниры"));
    // The list keeps its own headers; the "tournaments" descriptor only picks and formats the values.
    const QStringList headers = {QStringLiteral("Название турнира"), QStringLiteral("Начало турнира"),
                                 QStringLiteral("Конец турнира"),    QStringLiteral("Лига"),
                                 QStringLiteral("Заявка"),           QStringLiteral("Сезон")};
    FList->setHeaderLabels(headers);
    // The headers of columns 3 and 4 are centred.
    for (int column : {3, 4})
        FList->headerItem()->setTextAlignment(column, Qt::AlignCenter);
    FList->header()->setStretchLastSection(false);
    FList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Column 0 stretches to fill the width, so its entry of 0 is never used; columns 1 to 5 get
    // fixed widths, for example 80 for column 4.
    const int widths[] = {0, 130, 130, 150, 80, 150};
    for (int column = 1; column < 6; ++column)
        FList->setColumnWidth(column, widths[column]);
    FitColumnsToHeaders(FList);

    auto *bar = new QHBoxLayout;
    // The hidden Delete button still takes its place in the layout and is never shown.
    for (QPushButton *button : {FAdd, FCopy, FEdit, FApplication, FDelete})
        bar->addWidget(button);
    bar->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(FList, 1);

    connect(FList, &QTreeWidget::itemSelectionChanged, this, &TTournamentsPage::UpdateActions);
    auto edit = [this] {
        if (QTreeWidgetItem *row = SelectedRow())
            emit EditRequested(row);
    };
    connect(FList, &QTreeWidget::itemActivated, this, edit); // double click, Enter
    connect(FEdit, &QPushButton::clicked, this, edit);
    connect(FAdd, &QPushButton::clicked, this, &TTournamentsPage::AddRequested);
    // Anywhere in the main window while the page shows, the navigation tree included.
    auto *add = new QShortcut(QKeySequence(Qt::Key_Insert), this, nullptr, nullptr, Qt::WindowShortcut);
    // A window-wide Insert goes through click(), so it does nothing while Add is disabled.
    connect(add, &QShortcut::activated, FAdd, &QPushButton::click);
    connect(FCopy, &QPushButton::clicked, this, [this] {
        if (QTreeWidgetItem *row = SelectedRow())
            emit CopyRequested(row);
    });
    connect(FApplication, &QPushButton::clicked, this, [this] {
        if (QTreeWidgetItem *row = SelectedRow())
            emit ApplicationRequested(row);
    });
    setTabOrder(FList, FAdd);
    setTabOrder(FAdd, FCopy);
    setTabOrder(FCopy, FEdit);
    setTabOrder(FEdit, FApplication);
    UpdateActions();
}

void TTournamentsPage::Load(const TEntryRecordClass &Tournaments, const std::string &SeasonID)
{
    TQtListView target(FList);
    target.ClearRows();
    UpdateActions();
    // An empty SeasonID loads every tournament; an ID of "7" gives the filter "season=7".
    const std::string filter = SeasonID.empty() ? std::string() : "season=" + SeasonID;
    // On a failed load the list stays cleared and is neither sorted nor given a current row.
    if (!LoadList(target, Tournaments.CollectionName(), 1, Tournaments.GetFieldList(), filter, {},
                  MapBy(&Tournaments)))
        return;
    FList->Sort();
    if (FList->topLevelItemCount() > 0)
        FList->setCurrentItem(FList->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
}

void TTournamentsPage::UpdateActions()
{
    const int selected = SelectedCount(FList);
    FAdd->setEnabled(ActionEnabled(paAddTournament, selected));
    FCopy->setEnabled(ActionEnabled(paCopyTournament, selected));
    FEdit->setEnabled(ActionEnabled(paEditTournament, selected));
    FDelete->setEnabled(ActionEnabled(paDeleteTournament, selected));
    FApplication->setEnabled(ActionEnabled(paApplication, selected));
}

QTreeWidgetItem *TTournamentsPage::SelectedRow() const
{
    const QList<QTreeWidgetItem *> rows = FList->selectedItems();
    // Returns null for no selection and for several selected rows.
    return rows.size() == 1 ? rows.front() : nullptr;
}
