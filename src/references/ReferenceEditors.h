#pragma once

// The editor class of each reference collection, for the collection descriptors:
// "persons" TPlayerReference, "teams" TTeamReference, "weathers", "stadiums", "competition_types"
// and "seasons" TSingleEntryReference; nullptr for any other collection.

#include <memory>
#include <string>

#include "framework/EntryForm.h"

std::shared_ptr<const TEntryFormClass> ReferenceEditorClass(const std::string &CollectionName);
