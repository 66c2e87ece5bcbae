#pragma once
class QWidget;

// Centres a top-level window on its screen (the primary screen before it is
// first shown).
void CenterOnScreen(QWidget& window);

// Makes a top-level window come up maximised. It is sized to its screen's
// available area first, so that it fills the screen also where no window
// manager maximises it, and keeps a useful size when restored.
void MaximizeOnScreen(QWidget& window);
