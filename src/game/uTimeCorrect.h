#pragma once

// "Корректировка времени": the secretary sets the game clock by hand. Opened by a click on the
// scoreboard's clock; confirming sets the game time only (period time, pause and penalties stay).

#include <QDialog>

#include <cstdint>

class TTimeFields;
class QPushButton;

class TfTimeCorrect : public QDialog
{
    Q_OBJECT

  public:
    explicit TfTimeCorrect(QWidget *parent = nullptr);

    void SecondsToHM(std::uint32_t Sec);
    std::uint32_t Minutes() const;
    std::uint32_t Seconds() const;

    TTimeFields *Time = nullptr;
    QPushButton *Confirm = nullptr; // "Корректировать"
    QPushButton *Cancel = nullptr;  // "Отмена"
};
