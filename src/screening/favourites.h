#pragma once
// The favourites list (list slot 1): the main window's "自选品种" command and its check mark.
namespace wex {

struct Workspace;

// The favourites row that the current security's entry text contains; -1 when none does.
int FindFavourite(const Workspace& ws);
bool IsFavourite(const Workspace& ws);

enum class FavouriteChange { None, Added, Removed, Full };

// Removes the current security from the favourites when it is there, else appends its entry
// text; a list of 100 shows the "full" warning instead. The side list follows while it shows the
// favourites, and the list is saved.
FavouriteChange ToggleFavourite(Workspace& ws);

}  // namespace wex
