#pragma once

// The tournaments page ("Турниры"): the tournaments of every season, or of the season selected
// under "Турниры" in the tree. Its buttons ask the main window to add, copy or edit a tournament
// or to open its application; "Удалить турнир" stays hidden.
//
// Keys: Insert adds, Enter edits.
// Object names: "tournaments" (the list), "addTournament", "copyTournament", "editTournament",
// "applyForTournament", "deleteTournament".

#include <QWidget>

#include <string>

class QPushButton;
class QTreeWidgetItem;
class TEntryRecordClass;
class TListViewEx;

class TTournamentsPage : public QWidget
{
    Q_OBJECT

  public:
    explicit TTournamentsPage(QWidget *parent = nullptr);

    TListViewEx *List() const { return FList; }
    // SeasonID empty: every season.
    void Load(const TEntryRecordClass &Tournaments, const std::string &SeasonID);
    void UpdateActions();

  signals:
    void AddRequested();
    void CopyRequested(QTreeWidgetItem *Row);
    void EditRequested(QTreeWidgetItem *Row);
    void ApplicationRequested(QTreeWidgetItem *Row);

  private:
    QTreeWidgetItem *SelectedRow() const;

    TListViewEx *FList = nullptr;
    QPushButton *FAdd = nullptr;
    QPushButton *FCopy = nullptr;
    QPushButton *FEdit = nullptr;
    QPushButton *FApplication = nullptr;
    QPushButton *FDelete = nullptr;
};
