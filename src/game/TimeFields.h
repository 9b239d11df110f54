#pragma once

// Minutes and seconds of a game time as two fields with one up/down button between them, as the
// registration dialog and the time correction use them. The button steps the minutes when the
// minutes field has the focus, otherwise the seconds; neither field carries into the other, and
// neither goes past its bounds. Clicking into a field selects its whole text, so a secretary types
// over it. The button takes no focus, so it never moves the focus away from the field it steps.

#include <QSpinBox>
#include <QWidget>

#include <cstdint>

// A whole-number field shown with at least two digits ("05").
class TTwoDigitSpin : public QSpinBox
{
    Q_OBJECT

  public:
    TTwoDigitSpin(int maximum, int maxChars, QWidget *parent = nullptr);

  protected:
    QString textFromValue(int value) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
};

class TTimeFields : public QWidget
{
    Q_OBJECT

  public:
    explicit TTimeFields(QWidget *parent = nullptr);

    void SetSeconds(std::uint32_t seconds); // minutes = div 60, seconds = mod 60
    std::uint32_t Seconds() const;          // minutes * 60 + seconds
    std::uint32_t MinutesValue() const;
    std::uint32_t SecondsValue() const;

    TTwoDigitSpin *Minutes = nullptr;
    TTwoDigitSpin *SecondsField = nullptr;
    QWidget *SpinButton = nullptr;

  public slots:
    void StepUp();
    void StepDown();

  signals:
    void Changed();

  private:
    void Step(int delta);
};
