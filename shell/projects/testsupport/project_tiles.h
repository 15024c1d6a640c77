#pragma once
// A project's tile clicked as a user clicks it: through the window of the
// project list, at the tile's place in the grid.

namespace host {
class TSkinItem;
}

namespace shell {
class TFrmProjectList;
}

namespace projecttest {

// Scrolls the tile into sight first; the left button opens the project, the
// right one asks to leave it.
void ClickProjectTile(shell::TFrmProjectList &list, const host::TSkinItem &tile, bool rightButton = false);

} // namespace projecttest
