#pragma once

// The short protocol editor: only the spectators and the temperature of a protocol, opened from the
// running game ("Установки протокола ..."). Saving sends these two members alone; the backend keeps
// every other member of the protocol as it is.
//
//   TfProtocolMini editor(owner, protocolID);         // loads the protocol's two members
//   if (editor.exec() == QDialog::Accepted) ...        // saved
//   EditProtocolSettings(owner, protocolID);           // the same, as the live game's hook takes it

#include "framework/EntryForm.h"

class QSpinBox;

class TfProtocolMini : public TEntryForm
{
    Q_OBJECT

  public:
    TfProtocolMini(QWidget *Owner, const std::string &ID, const std::string &CollectionName = "protocols");

    QSpinBox *Spectators() const { return FSpectators; }
    QSpinBox *Temp() const { return FTemp; }

  protected:
    void InitEntryForm(bool IsNew, std::string &CollectionName, TFormDefinitions &FormDefinitions) override;

  private:
    QSpinBox *FSpectators;
    QSpinBox *FTemp;
};

// Opens the short editor modally on the protocol (TfGame::ProtocolSettingsHook).
void EditProtocolSettings(QWidget *Owner, const std::string &ProtocolID);
