#pragma once

// The recent games page ("Основное окно"): the 20 newest completed protocols grouped by
// tournament, the saved game of game.bin marked in red, "Печатать протокол" and
// "Запустить прошлую игру". The main window does what the buttons ask (its signals below).
//
// Object names: "recentGames" (the list), "printProtocol", "resumeGame", "savedGameNotice".

#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidgetItem;
class TEntryRecordClass;
class TListViewEx;

class TRecentGamesPage : public QWidget
{
    Q_OBJECT

  public:
    explicit TRecentGamesPage(QWidget *parent = nullptr);

    TListViewEx *List() const { return FList; }
    // The list's columns from the "protocols" descriptor.
    void DefineColumns(const TEntryRecordClass &Protocols);
    // Loads the list, groups it and marks the saved game.
    void Load(const TEntryRecordClass &Protocols);

  signals:
    void PrintRequested(const QString &ProtocolID);
    void ResumeRequested();
    // A row was opened (double click or Enter); Group is the header of the row's group.
    void OpenRequested(const QString &ProtocolID, const QString &Group);

  private:
    void UpdateActions();
    void OpenCurrent();

    TListViewEx *FList = nullptr;
    QPushButton *FPrint = nullptr;
    QPushButton *FResume = nullptr;
    QLabel *FNotice = nullptr;
};
