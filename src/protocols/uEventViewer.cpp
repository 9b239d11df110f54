/*
 * Shows one event object read-only, one caption-and-control row per member, inside a scroll area.
 * GenForm keeps the object and calls GenFormEntry for each member. EventViewerRow chooses each
 * row's caption, text and control kind. Every label and control is disabled and bound by its key
 * into _JsonDef. InitEntryForm declares no definitions of its own, so the bindings come only from
 * the rows that are built. The constructor creates FRows and FGrid, which GenFormEntry needs
 * before any row can be added.
 */
#include "protocols/uEventViewer.h"

#include "framework/uSelectReference.h"
#include "protocols/EventViewerRows.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Disabled, as nothing here may change, but still dark enough to read.
const char *const ViewerStyle = "QLineEdit:disabled, QLabel:disabled, QCheckBox:disabled { color: #101820; }"
                                "QLineEdit:disabled { background: #f4f6f9; }";

QLineEdit *Field(const QString &text, QWidget *parent, Qt::Alignment align = Qt::AlignLeft)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setAlignment(align | Qt::AlignVCenter);
    // The cursor goes to position 0 so that a long text shows its beginning.
    edit->setCursorPosition(0);
    return edit;
}

} // namespace

TfEventViewer::TfEventViewer(QWidget *parent) : TEntryForm(parent, {}, "events")
{
    setObjectName(QStringLiteral("fEventViewer"));
    setStyleSheet(QString::fromLatin1(ViewerStyle));

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sbRows"));
    scroll->setWidgetResizable(true);
    FRows = new QWidget(scroll);
    FGrid = new QGridLayout(FRows);
    // Column 1 stretches, so the controls take the free width and the captions keep their size.
    FGrid->setColumnStretch(1, 1);
    FGrid->setVerticalSpacing(6);
    scroll->setWidget(FRows);

    QDialogButtonBox *buttons = CreateDialogButtonBar(this, {}, QStringLiteral("Закрыть"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Nothing here can be changed, so Enter closes the window as Escape does.
    if (auto *close = buttons->findChild<QPushButton *>(QString::fromLatin1(CancelButtonName)))
        close->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);
    resize(620, 560);
    FillFormEntry();
}

void TfEventViewer::InitEntryForm(bool, std::string &CollectionName, TFormDefinitions &)
{
    CollectionName = "events"; // the rows and their bindings come with GenForm
}

void TfEventViewer::GenForm(TJSON JSON)
{
    FEvent = std::move(JSON);
    if (FEvent.is_object())
        for (const auto &[key, value] : FEvent.items())
            GenFormEntry(key, value);
    // An empty stretching row after the last member keeps the rows packed at the top.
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
        auto *field = Field(text, FRows);
        // The field gets a link reference, filled from the value's "_ID" and "name".
        TLinkReference *link = AttachLinkReference(field, {}, {});
        ReadLinkReference(Value, *link, "_ID", "name");
        control = field;
        break;
    }
    case TViewerControl::Null: {
        // A null member is shown as a sunken, centred panel rather than as an edit field.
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
    // Both are disabled; ViewerStyle keeps disabled text dark enough to read.
    label->setEnabled(false);
    control->setEnabled(false);
    FGrid->addWidget(label, _Ind, 0, Qt::AlignRight | Qt::AlignVCenter);
    FGrid->addWidget(control, _Ind, 1);
    ++_Ind;
    // _Ind moves to the next grid row. _Top adds the control's hint height plus the spacing.
    _Top += control->sizeHint().height() + FGrid->verticalSpacing();
    BindControl(_JsonDef, Key, control);
}
