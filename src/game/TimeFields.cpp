/*
 * Builds the minutes:seconds editor from two zero-padded spin boxes and a pair of focusless arrow
 * buttons. TTwoDigitSpin pads its value to two digits, limits how many characters can be typed and
 * selects its whole text on focus and after each click. TTimeFields converts a count of seconds to
 * and from the two fields, reports either field's valueChanged as Changed, and steps whichever
 * field holds the focus.
 */
#include "game/TimeFields.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TTwoDigitSpin::TTwoDigitSpin(int maximum, int maxChars, QWidget *parent) : QSpinBox(parent)
{
    setRange(0, maximum);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignCenter);
    // maxChars limits typing: 3 lets the minutes reach 250, and 2 keeps the seconds to two digits.
    lineEdit()->setMaxLength(maxChars);
    lineEdit()->installEventFilter(this);
    // Sized for one character more than maxChars of zeros, plus a fixed margin.
    const int digits = fontMetrics().horizontalAdvance(QString(maxChars + 1, QLatin1Char('0')));
    setMinimumWidth(digits + 16);
}

QString TTwoDigitSpin::textFromValue(int value) const
{
    // Pads to at least two digits: 5 shows as 05, while 120 stays 120.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

void TTwoDigitSpin::focusInEvent(QFocusEvent *event)
{
    QSpinBox::focusInEvent(event);
    selectAll(); // a click places the cursor afterwards: the event filter selects again after it
}

bool TTwoDigitSpin::eventFilter(QObject *watched, QEvent *event)
{
    // A click places the cursor after the focus-in selected everything; select again after it.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease)
        QTimer::singleShot(0, this, [this] { selectAll(); });
    return QSpinBox::eventFilter(watched, event);
}

TTimeFields::TTimeFields(QWidget *parent) : QWidget(parent)
{
    Minutes = new TTwoDigitSpin(250, 3, this);
    SecondsField = new TTwoDigitSpin(59, 2, this);
    auto *colon = new QLabel(QStringLiteral(":"), this);
    colon->setAlignment(Qt::AlignCenter);

    SpinButton = new QWidget(this);
    auto *up = new QToolButton(SpinButton);
    auto *down = new QToolButton(SpinButton);
    up->setObjectName(QStringLiteral("SpinUp"));
    down->setObjectName(QStringLiteral("SpinDown"));
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {up, down}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        b->setFixedSize(22, 14);
    }
    auto *spin = new QVBoxLayout(SpinButton);
    spin->setContentsMargins(0, 0, 0, 0);
    spin->setSpacing(0);
    spin->addWidget(up);
    spin->addWidget(down);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(Minutes);
    row->addWidget(colon);
    row->addWidget(SecondsField);
    row->addWidget(SpinButton);
    row->addStretch(1);

    connect(up, &QToolButton::clicked, this, &TTimeFields::StepUp);
    connect(down, &QToolButton::clicked, this, &TTimeFields::StepDown);
    connect(Minutes, &QSpinBox::valueChanged, this, &TTimeFields::Changed);
    connect(SecondsField, &QSpinBox::valueChanged, this, &TTimeFields::Changed);
    // Focusing the composite widget focuses the minutes field.
    setFocusProxy(Minutes);
}

void TTimeFields::SetSeconds(std::uint32_t seconds)
{
    // Minutes above 250 are capped while the seconds keep the remainder. For 15100 s the minutes
    // are 251, capped to 250, and the seconds 40, so Seconds() then returns 15040.
    Minutes->setValue(static_cast<int>(std::min<std::uint32_t>(seconds / 60, 250)));
    SecondsField->setValue(static_cast<int>(seconds % 60));
}

std::uint32_t TTimeFields::MinutesValue() const
{
    return static_cast<std::uint32_t>(Minutes->value());
}

std::uint32_t TTimeFields::SecondsValue() const
{
    return static_cast<std::uint32_t>(SecondsField->value());
}

std::uint32_t TTimeFields::Seconds() const
{
    return MinutesValue() * 60 + SecondsValue();
}

void TTimeFields::StepUp()
{
    Step(1);
}

void TTimeFields::StepDown()
{
    Step(-1);
}

void TTimeFields::Step(int delta)
{
    // The arrow buttons take no focus, so the field focused before the click keeps it. Any other
    // state, including no focus inside this widget, steps the seconds.
    TTwoDigitSpin *field = Minutes->hasFocus() ? Minutes : SecondsField;
    // QSpinBox::setValue clamps to the field's bounds: 59 + 1 stays 59, 0 - 1 stays 0.
    field->setValue(field->value() + delta);
    // Reselected so the next typed digits replace the stepped value.
    field->selectAll();
}
