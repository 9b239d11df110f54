/*
 * Builds the manual clock dialog: a caption, one large bold pair of minute and second fields, and
 * a confirm and cancel bar. The caller loads a number of seconds with SecondsToHM before showing
 * it. After it closes, Minutes and Seconds read the two fields back.
 */
#include "game/uTimeCorrect.h"

#include "framework/EntryForm.h"
#include "game/TimeFields.h"
#include "shell/FontChoice.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfTimeCorrect::TfTimeCorrect(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fTimeCorrect"));
    setWindowTitle(QStringLiteral("Корректировка времени"));
    ApplyFontChoice(this);

    auto *caption = new QLabel(QStringLiteral("&Время игры:"), this);
    Time = new TTimeFields(this);
    Time->Minutes->setObjectName(QStringLiteral("JvSpinEditMin"));
    Time->SecondsField->setObjectName(QStringLiteral("JvSpinEditSec"));
    Time->SpinButton->setObjectName(QStringLiteral("SpinButton1"));
    caption->setBuddy(Time->Minutes);
    QFont big = Time->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    Time->setFont(big);

    QDialogButtonBox *buttons = CreateDialogButtonBar(this, QStringLiteral("Корректировать"), QStringLiteral("Отмена"));
    // The bar's buttons are looked up by the object names CreateDialogButtonBar gives them; a name
    // that is not found leaves the pointer null.
    Confirm = buttons->findChild<QPushButton *>(QString::fromLatin1(ConfirmButtonName));
    Cancel = buttons->findChild<QPushButton *>(QString::fromLatin1(CancelButtonName));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *row = new QHBoxLayout;
    row->addWidget(caption);
    row->addWidget(Time, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addStretch(1);
    layout->addWidget(buttons);
    // Minutes get the first focus, so typing starts with the minutes.
    Time->Minutes->setFocus();
}

void TfTimeCorrect::SecondsToHM(std::uint32_t Sec)
{
    // Splitting the seconds into minutes and seconds is left to TTimeFields.
    Time->SetSeconds(Sec);
}

std::uint32_t TfTimeCorrect::Minutes() const
{
    return Time->MinutesValue();
}

std::uint32_t TfTimeCorrect::Seconds() const
{
    return Time->SecondsValue();
}
