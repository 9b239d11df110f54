/*
 * The short protocol editor's controls and binding: two spin boxes, spectators and temperature, on
 * a form that InitEntryForm binds to the protocol collection. EditProtocolSettings runs the editor
 * as a modal dialog.
 */
#include "protocols/uProtocolMini.h"

#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "protocols/ProtocolRecord.h"

namespace {

QString U(const char *Text)
{
    return QString::fromUtf8(Text);
}

QSpinBox *NumberField(QWidget *Parent, const char *Name, int Minimum, int Maximum)
{
    auto *spin = new QSpinBox(Parent);
    spin->setObjectName(QString::fromLatin1(Name));
    spin->setRange(Minimum, Maximum);
    // Holding an arrow key speeds up the stepping, which helps with large spectator counts.
    spin->setAccelerated(true);
    spin->setMinimumWidth(120);
    return spin;
}

} // namespace

TfProtocolMini::TfProtocolMini(QWidget *Owner, const std::string &ID, const std::string &CollectionName)
    : TEntryForm(Owner, ID, CollectionName)
{
    FSpectators = NumberField(this, "play_spectators_cnt", 0, protocol::SpectatorsMaximum);
    FTemp = NumberField(this, "play_temp", protocol::TempMinimum, protocol::TempMaximum);
    FTemp->setSuffix(QStringLiteral(" °C"));

    auto *form = new QFormLayout;
    auto *spectatorsLabel = new QLabel(QStringLiteral("&Количество зрителей:"), this);
    spectatorsLabel->setBuddy(FSpectators);
    auto *tempLabel = new QLabel(QStringLiteral("&Температура:"), this);
    tempLabel->setBuddy(FTemp);
    form->addRow(spectatorsLabel, FSpectators);
    form->addRow(tempLabel, FTemp);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addWidget(CreateButtonBar());
    setMinimumWidth(340);
    // The form is filled from the record only once both spin boxes exist. Focus is set afterwards,
    // so the dialog opens on the spectator count.
    FillFormEntry();
    FSpectators->setFocus();
}

void TfProtocolMini::InitEntryForm(bool, std::string &CollectionName, TFormDefinitions &FormDefinitions)
{
    // The protocol collection is used whatever name was passed in; the header's "protocols"
    // default is overridden here.
    CollectionName = protocol::Collection;
    // The first entry of MiniMembers binds to spectators and the second to temperature; their
    // order must match this binding.
    BindControl(FormDefinitions, protocol::MiniMembers[0], FSpectators);
    BindControl(FormDefinitions, protocol::MiniMembers[1], FTemp);
    setWindowTitle(U(protocol::MiniCaption));
}

void EditProtocolSettings(QWidget *Owner, const std::string &ProtocolID)
{
    // The dialog lives on the stack until exec returns, and its result is not passed on.
    TfProtocolMini editor(Owner, ProtocolID);
    editor.exec();
}
