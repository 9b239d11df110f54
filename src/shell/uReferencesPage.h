#pragma once

// The references page ("Справочники"): one tile per reference collection with its icon, its title
// and its description. A double click or Enter on a tile asks the main window to open that
// collection (SelectReference).
//
// Object name of the tile list: "references".

#include <QWidget>

#include <string>

class QListWidget;
class QListWidgetItem;
class TEntryRecordClass;

class TReferencesPage : public QWidget
{
    Q_OBJECT

  public:
    explicit TReferencesPage(QWidget *parent = nullptr);

    // One tile: the title as caption, the description under it; the collection name and the
    // descriptor stay with the tile.
    void AddTile(const std::string &Title, const std::string &Description, const std::string &CollectionName,
                 const TEntryRecordClass *Descriptor);
    QListWidget *Tiles() const { return FTiles; }
    // The descriptor of the last tile with this collection name, or nullptr.
    const TEntryRecordClass *DescriptorOf(const std::string &CollectionName) const;
    static const TEntryRecordClass *DescriptorOf(const QListWidgetItem *Tile);

  signals:
    void OpenRequested(const TEntryRecordClass *Descriptor);

  private:
    QListWidget *FTiles = nullptr;
};
