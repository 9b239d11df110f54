/*
 * Maps a collection name to the entry-form class that edits its records, with one shared
 * TSingleEntryReference for the simple lookup collections. Any name not listed gets nullptr.
 */
#include "references/ReferenceEditors.h"

#include "references/uPlayerReference.h"
#include "references/uSingleEntryReference.h"
#include "references/uTeamReference.h"

std::shared_ptr<const TEntryFormClass> ReferenceEditorClass(const std::string &CollectionName)
{
    if (CollectionName == "persons")
        return EditorClass<TPlayerReference>();
    if (CollectionName == "teams")
        return EditorClass<TTeamReference>();
    if (CollectionName == "weathers" || CollectionName == "stadiums" || CollectionName == "competition_types" ||
        CollectionName == "seasons")
        return EditorClass<TSingleEntryReference>();
    return nullptr;
}
