/*
 * Shows the reference collections as tiles in a QListWidget; each tile keeps its collection name
 * and a pointer to its descriptor in its own item data roles. Activating a selected tile emits
 * OpenRequested with that descriptor. DescriptorOf finds a descriptor either by collection name or
 * straight from a tile.
 */
#include "shell/uReferencesPage.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "framework/EntryRecordClass.h"
#include "shell/ShellIcons.h"
#include "shell/uListViewTile.h"

namespace {
constexpr int CollectionRole = Qt::UserRole + 2;
// The descriptor is stored as a plain integer, so the tile does not own it and the descriptor must
// outlive the tile.
constexpr int DescriptorRole = Qt::UserRole + 3;

QString Text(const std::string &s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
} // namespace

TReferencesPage::TReferencesPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageReferences"));
    FTiles = new QListWidget(this);
    FTiles->setObjectName(QStringLiteral("references"));
    FTiles->setAccessibleName(QStringLiteral("Справочники"));
    SetTileView(FTiles);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FTiles);

    auto open = [this] {
        // Only a current tile that is also selected is opened.
        if (QListWidgetItem *tile = FTiles->currentItem(); tile && tile->isSelected())
            emit OpenRequested(DescriptorOf(tile));
    };
    connect(FTiles, &QListWidget::itemActivated, this, open); // double click, Enter
}

void TReferencesPage::AddTile(const std::string &Title, const std::string &Description,
                              const std::string &CollectionName, const TEntryRecordClass *Descriptor)
{
    auto *tile = new QListWidgetItem(ShellIcon(siReference), Text(Title), FTiles);
    tile->setData(TileTextRole, Text(Description));
    tile->setData(CollectionRole, Text(CollectionName));
    tile->setData(DescriptorRole, QVariant::fromValue(reinterpret_cast<quintptr>(Descriptor)));
    tile->setToolTip(Text(Description));
    // The first tile added becomes current.
    if (FTiles->count() == 1)
        FTiles->setCurrentItem(tile);
}

const TEntryRecordClass *TReferencesPage::DescriptorOf(const std::string &CollectionName) const
{
    const TEntryRecordClass *found = nullptr;
    // The loop does not stop at a match, so with duplicate names the last tile wins; no match
    // gives nullptr.
    for (int i = 0; i < FTiles->count(); ++i)
        if (FTiles->item(i)->data(CollectionRole).toString() == Text(CollectionName))
            found = DescriptorOf(FTiles->item(i));
    return found;
}

const TEntryRecordClass *TReferencesPage::DescriptorOf(const QListWidgetItem *Tile)
{
    return reinterpret_cast<const TEntryRecordClass *>(Tile->data(DescriptorRole).value<quintptr>());
}
