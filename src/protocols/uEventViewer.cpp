#include "protocols/uEventViewer.h"

#include "protocols/EventViewerRows.h"
#include "shell/FontChoice.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Disabled, as nothing here may change, but still dark enough to read.
const char *const ViewerStyle = "QLineEdit:disabled, QLabel:disabled, QCheckBox:disabled { color: #101820; }"
                                "QLineEdit:disabled { background: #f4f6f9; }";

QLineEdit *Field(const QString &text, QWidget *parent, Qt::Alignment align = Qt::AlignLeft)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setAlignment(align | Qt::AlignVCenter);
    edit->setCursorPosition(0);
    return edit;
}

} // namespace

TfEventViewer::TfEventViewer(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fEventViewer"));
    ApplyFontChoice(this);
    setStyleSheet(QString::fromLatin1(ViewerStyle));

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sbRows"));
    scroll->setWidgetResizable(true);
    FRows = new QWidget(scroll);
    FGrid = new QGridLayout(FRows);
    FGrid->setColumnStretch(1, 1);
    FGrid->setVerticalSpacing(6);
    scroll->setWidget(FRows);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *close = buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);
    resize(620, 560);
}

void TfEventViewer::GenForm(TJSON JSON)
{
    FEvent = std::move(JSON);
    if (FEvent.is_object())
        for (const auto &[key, value] : FEvent.items())
            GenFormEntry(key, value);
    FGrid->setRowStretch(_Ind, 1);
}

void TfEventViewer::GenFormEntry(const std::string &Key, const TJSON &Value)
{
    const TViewerRow row = EventViewerRow(Key, Value);
    const QString text = QString::fromStdString(row.Text);
    auto *label = new QLabel(QString::fromStdString(row.Caption), FRows);
    label->setCursor(Qt::PointingHandCursor);
    QWidget *control = nullptr;
    switch (row.Control) {
    case TViewerControl::Check: {
        auto *check = new QCheckBox(FRows);
        check->setChecked(row.Checked);
        control = check;
        break;
    }
    case TViewerControl::Number:
        control = Field(text, FRows, Qt::AlignRight);
        break;
    case TViewerControl::Reference: {
        // A reference field: the record's name with the picker's button beside it.
        auto *box = new QWidget(FRows);
        auto *line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(2);
        line->addWidget(Field(text, box), 1);
        auto *pick = new QToolButton(box);
        pick->setText(QStringLiteral("…"));
        line->addWidget(pick);
        control = box;
        break;
    }
    case TViewerControl::Null: {
        auto *panel = new QLabel(text, FRows);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setAlignment(Qt::AlignCenter);
        control = panel;
        break;
    }
    default:
        control = Field(text, FRows);
        break;
    }
    control->setObjectName(QString::fromStdString(Key));
    label->setEnabled(false);
    control->setEnabled(false);
    FGrid->addWidget(label, _Ind, 0, Qt::AlignRight | Qt::AlignVCenter);
    FGrid->addWidget(control, _Ind, 1);
    ++_Ind;
    _Top += control->sizeHint().height() + FGrid->verticalSpacing();
    FDefinitions.push_back({Key, control});
}
